/*
 * Warns of settings that are each legal but do not fit together, judging by the recorded answers
 * of the queries instead of reading the values again. A Finder gathers the warnings in a fixed
 * order: iteration limits, then participants, then link problems where the tree holds links. The
 * records must outlive the call, and the current settings tree must still be the one they were
 * made from, as each warning of the first two checks is looked up there before it is kept.
 */
#include "diagnostics/SuspectValues.h"

#include <limits>
#include <string>
#include <vector>

#include "cosim/SettingsCatalogue.h"
#include "diagnostics/LinkProblems.h"
#include "diagnostics/SettingChecks.h"
#include "diagnostics/Suggestions.h"
#include "query-table/QueryTable.h"
#include "vorn/Database.h"

namespace cosim::diagnostics {

namespace {

using Names = std::vector<std::string>;

using querytable::kParticipantRoot;

constexpr char kMaximumKey[] = "/Settings/MaximumIterations";

// Serves one run: run moves the gathered list out, so a second call would not start from a defined
// state.
class Finder {
 public:
  explicit Finder(const querytable::SetupRecords& setup) : _setup(setup) {}

  std::vector<Diagnostic> run(bool holdsLinks) {
    checkIterationLimits();
    checkParticipants();
    // The link checks take no records, and are skipped altogether for a tree without links.
    if (!holdsLinks) return std::move(_found);
    for (Diagnostic& diagnostic : linkProblems()) _found.push_back(std::move(diagnostic));
    return std::move(_found);
  }

 private:
  // Only a value written in the file is pointed at: a query that answers without reading
  // its key (an optimized one-way analysis) leaves nothing to fix.
  void warn(Rule rule, const std::string& key, std::string message, std::string note = "") {
    if (!Database().exists(key)) return;
    _found.push_back(warningAt(rule, key, std::move(message), std::move(note)));
  }

  void checkIterationLimits() {
    const auto* minimum = _setup.answer<unsigned int>("getMinimumIterations", {});
    const auto* maximum = _setup.answer<unsigned int>("getMaximumIterations", {});
    // A negative limit is an error of its own, answered as a huge count.
    constexpr unsigned int kLargestLimit = std::numeric_limits<int>::max();
    // Equal limits pass, as they fix the number of iterations. A stored -1 read as unsigned is
    // 4294967295, above the largest int, so it is left out here.
    if (minimum == nullptr || maximum == nullptr || *minimum <= *maximum ||
        *minimum > kLargestLimit || *maximum > kLargestLimit) {
      return;
    }
    // A maximum that no run uses as meant is told on its own; the minimum adds nothing.
    const settings::SettingKey* limit = settings::findSettingKey(kMaximumKey);
    // The warning below names the minimum's key, so a maximum outside its own sensible range would
    // otherwise lead the reader to the wrong setting.
    if (limit != nullptr && limit->sensible &&
        !isSensible(*limit->sensible, static_cast<double>(*maximum))) {
      return;
    }
    warn(Rule::IterationLimits, "/Settings/MinimumIterations",
         "the minimum of " + std::to_string(*minimum) +
             " coupling iterations is above the maximum of " + std::to_string(*maximum));
  }

  void checkParticipants() {
    const auto* analysis = _setup.answer<querytable::Enumeration>("getAnalysisType", {});
    const Names* participants = _setup.answer<Names>("getParticipantNames", {});
    // Without both answers there is nothing to compare, and no warning is made.
    if (analysis == nullptr || participants == nullptr) return;
    for (const std::string& participant : *participants) {
      const auto* own =
          _setup.answer<querytable::Enumeration>("getParticipantAnalysisType", {participant});
      // A participant without an answer of its own is passed over. One that differs is reported at
      // its own key, with the analysis's type in the note, so each differing participant gets a
      // separate warning.
      if (own != nullptr && !(*own == *analysis)) {
        warn(Rule::ParticipantAnalysisType,
             kParticipantRoot + participant + "/ParticipantAnalysisType",
             "participant " + quoted(participant) + " runs a " + std::string(own->name) +
                 " analysis in a " + std::string(analysis->name) + " coupled analysis",
             "\"AnalysisType\" is " + quoted(std::string(analysis->name)));
      }
    }
  }

  const querytable::SetupRecords& _setup;
  std::vector<Diagnostic> _found;
};

}  // namespace

std::vector<Diagnostic> suspectValues(const querytable::SetupRecords& setup, bool holdsLinks) {
  return Finder(setup).run(holdsLinks);
}

}  // namespace cosim::diagnostics
