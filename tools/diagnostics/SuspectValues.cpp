#include "SuspectValues.h"

#include <string>
#include <vector>

#include "LinkProblems.h"
#include "QueryCatalog.h"
#include "Suggestions.h"
#include "vorn/Database.h"

namespace cosim::diagnostics {

namespace {

using Names = std::vector<std::string>;

using catalog::kInterfaceRoot;
using catalog::kParticipantRoot;

class Finder {
 public:
  explicit Finder(const catalog::SetupRecords& setup) : _setup(setup) {}

  std::vector<Diagnostic> run() {
    checkIterationLimits();
    checkParticipants();
    if (const Names* interfaces = _setup.answer<Names>("getInterfaceNames", {})) {
      for (const std::string& interface : *interfaces) checkInterface(interface);
    }
    for (Diagnostic& diagnostic : linkProblems()) _found.push_back(std::move(diagnostic));
    return std::move(_found);
  }

 private:
  // Only a value written in the file is pointed at: a query that answers without reading
  // its key (an optimized one-way analysis) leaves nothing to fix.
  void warn(Rule rule, const std::string& key, std::string message, std::string note = "") {
    if (!Database().exists(key)) return;
    Diagnostic diagnostic;
    diagnostic.severity = Severity::Warning;
    diagnostic.rule = rule;
    diagnostic.place = {key};
    diagnostic.message = std::move(message);
    if (!note.empty()) diagnostic.notes.push_back(std::move(note));
    _found.push_back(std::move(diagnostic));
  }

  void checkIterationLimits() {
    const auto* minimum = _setup.answer<unsigned int>("getMinimumIterations", {});
    const auto* maximum = _setup.answer<unsigned int>("getMaximumIterations", {});
    if (minimum != nullptr && maximum != nullptr && *minimum > *maximum) {
      warn(Rule::IterationLimits, "/Settings/MinimumIterations",
           "the minimum of " + std::to_string(*minimum) +
               " coupling iterations is above the maximum of " + std::to_string(*maximum));
    }
  }

  void checkParticipants() {
    const auto* analysis = _setup.answer<catalog::Enumeration>("getAnalysisType", {});
    const Names* participants = _setup.answer<Names>("getParticipantNames", {});
    if (analysis == nullptr || participants == nullptr) return;
    for (const std::string& participant : *participants) {
      const auto* own =
          _setup.answer<catalog::Enumeration>("getParticipantAnalysisType", {participant});
      if (own != nullptr && !(*own == *analysis)) {
        warn(Rule::ParticipantAnalysisType,
             kParticipantRoot + participant + "/ParticipantAnalysisType",
             "participant " + quoted(participant) + " runs a " + own->name + " analysis in a " +
                 analysis->name + " coupled analysis",
             "\"AnalysisType\" is " + quoted(analysis->name));
      }
    }
  }

  void checkInterface(const std::string& interface) {
    if (const double* threshold =
            _setup.answer<double>("getPoorIntersectionThreshold", {interface})) {
      if (!(*threshold >= 0.0 && *threshold <= 1.0)) {
        warn(Rule::PoorIntersectionThreshold,
             kInterfaceRoot + interface + "/MappingControl/PoorIntersectionThreshold",
             "the poor-intersection threshold " + catalog::answerText(catalog::Answer(*threshold)) +
                 " is outside [0, 1]",
             "it is the fraction of a side's area that must intersect the other side");
      }
    }
    const Names* transfers = _setup.answer<Names>("getTransferNames", {interface});
    if (transfers == nullptr) return;
    for (const std::string& transfer : *transfers) {
      const std::string key = kInterfaceRoot + interface + "/DataTransfer/" + transfer + "/";
      if (const double* factor =
              _setup.answer<double>("getRelaxationFactor", {interface, transfer})) {
        if (!(*factor > 0.0 && *factor <= 1.0)) {
          warn(Rule::RelaxationFactor, key + "RelaxationFactor",
               "the relaxation factor " + catalog::answerText(catalog::Answer(*factor)) +
                   " is not in (0, 1]",
               "1 takes the new values as they are; smaller factors damp them");
        }
      }
      if (const double* target =
              _setup.answer<double>("getConvergenceTarget", {interface, transfer})) {
        if (!(*target > 0.0)) {
          warn(Rule::ConvergenceTarget, key + "ConvergenceTarget",
               "the convergence target " + catalog::answerText(catalog::Answer(*target)) +
                   " is not positive, so the transfer never converges");
        }
      }
    }
  }

  const catalog::SetupRecords& _setup;
  std::vector<Diagnostic> _found;
};

}  // namespace

std::vector<Diagnostic> suspectValues(const catalog::SetupRecords& setup) {
  return Finder(setup).run();
}

}  // namespace cosim::diagnostics
