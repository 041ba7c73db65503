#include "References.h"

#include <algorithm>
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "QueryCatalog.h"
#include "Suggestions.h"

namespace cosim::diagnostics {

namespace {

using Names = std::vector<std::string>;
using catalog::Enumeration;
using catalog::kInterfaceRoot;
using catalog::kParticipantRoot;

// The reference frame that a side may name without the library defining it.
constexpr char kGlobalReferenceFrame[] = "GlobalReferenceFrame";

bool contains(const Names& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

class Checker {
 public:
  explicit Checker(const catalog::SetupRecords& setup) : _setup(setup) {
    if (const Names* names = setup.answer<Names>("getParticipantNames", {})) _participants = *names;
  }

  std::vector<BrokenReference> run() {
    checkRegionInputs();
    if (const Names* interfaces = _setup.answer<Names>("getInterfaceNames", {})) {
      for (const std::string& interface : *interfaces) checkInterface(interface);
    }
    return std::move(_found);
  }

 private:
  // "name", written at "place", is none of "declared", which "declaredBy" ("participant
  // \"Fluid\" declares") names in the note.
  void report(Rule rule, Place place, const std::string& name, const std::string& message,
              const Names& declared, const std::string& declaredBy, std::string referencedKey) {
    BrokenReference found;
    Diagnostic& diagnostic = found.diagnostic;
    diagnostic.rule = rule;
    diagnostic.place = std::move(place);
    diagnostic.message = message;
    diagnostic.suggestion = closestMatch(name, declared);
    diagnostic.notes.push_back(declaredBy + " " +
                               (declared.empty() ? "none" : quotedList(declared)));
    found.referencedKey = std::move(referencedKey);
    _found.push_back(std::move(found));
  }

  bool participantExists(const std::string& participant) const {
    return _participants && contains(*_participants, participant);
  }

  const Names& variablesOf(const std::string& participant) {
    auto found = _variables.find(participant);
    if (found == _variables.end()) {
      found = _variables.emplace(participant, catalog::participantVariableNames(participant)).first;
    }
    return found->second;
  }

  void checkRegionInputs() {
    if (!_participants) return;
    for (const std::string& participant : *_participants) {
      const Names* regions = _setup.answer<Names>("getParticipantRegionNames", {participant});
      if (regions == nullptr) continue;
      for (const std::string& region : *regions) {
        const Names* inputs = _setup.answer<Names>("getInputVariableNames", {participant, region});
        if (inputs == nullptr) continue;
        for (std::size_t i = 0; i < inputs->size(); ++i) {
          const std::string& variable = (*inputs)[i];
          if (contains(variablesOf(participant), variable)) continue;
          report(Rule::UndeclaredVariable,
                 {kParticipantRoot + participant + "/Region/" + region + "/InputVariables", i},
                 variable,
                 "input variable " + quoted(variable) + " is not declared by participant " +
                     quoted(participant),
                 variablesOf(participant), "participant " + quoted(participant) + " declares",
                 kParticipantRoot + participant + "/Variable/" + variable);
        }
      }
    }
  }

  void checkSide(const std::string& interface, const std::string& side) {
    const std::string sideKey = kInterfaceRoot + interface + "/Side" + side;
    const std::string* participant =
        _setup.answer<std::string>("getParticipantName", {interface, side});
    if (participant != nullptr && _participants) {
      if (!participantExists(*participant)) {
        report(Rule::UndeclaredParticipant, {sideKey + "Participant"}, *participant,
               "participant " + quoted(*participant) + " is not declared", *_participants,
               "the file declares", kParticipantRoot + *participant);
      } else if (const Names* declared =
                     _setup.answer<Names>("getParticipantRegionNames", {*participant})) {
        if (const Names* regions = _setup.answer<Names>("getRegionNames", {interface, side})) {
          for (std::size_t i = 0; i < regions->size(); ++i) {
            const std::string& region = (*regions)[i];
            if (contains(*declared, region)) continue;
            report(Rule::UndeclaredRegion, {sideKey + "Regions", i}, region,
                   "region " + quoted(region) + " is not declared by participant " +
                       quoted(*participant),
                   *declared, "participant " + quoted(*participant) + " declares",
                   kParticipantRoot + *participant + "/Region/" + region);
          }
        }
      }
    }
    const std::string* frame =
        _setup.answer<std::string>("getReferenceFrameForInterfaceSide", {interface, side});
    const Names* frames = _setup.answer<Names>("getReferenceFrameNames", {});
    if (frame != nullptr && frames != nullptr && *frame != kGlobalReferenceFrame &&
        !contains(*frames, *frame)) {
      Names known = *frames;
      if (!contains(known, kGlobalReferenceFrame))
        known.insert(known.begin(), kGlobalReferenceFrame);
      report(Rule::UndefinedReferenceFrame, {sideKey + "ReferenceFrame"}, *frame,
             "reference frame " + quoted(*frame) + " is not defined in the settings library", known,
             "the settings library defines", "");
    }
    const std::string* instancing =
        _setup.answer<std::string>("getInstancingForInterfaceSide", {interface, side});
    const Names* instancings = _setup.answer<Names>("getInstancingNames", {});
    if (instancing != nullptr && instancings != nullptr && !instancing->empty() &&
        !contains(*instancings, *instancing)) {
      report(Rule::UndefinedInstancing, {sideKey + "Instancing"}, *instancing,
             "instancing " + quoted(*instancing) + " is not defined in the settings library",
             *instancings, "the settings library defines", "");
    }
  }

  // "role" is "Source" or "Target"; the variable belongs to the participant of that side.
  void checkTransferVariable(const std::string& interface, const std::string& transfer,
                             const Enumeration* side, const std::string& role) {
    if (side == nullptr) return;
    const std::string* variable =
        _setup.answer<std::string>("getVariableName", {interface, transfer, side->name});
    const std::string* participant =
        _setup.answer<std::string>("getParticipantName", {interface, side->name});
    if (variable == nullptr || participant == nullptr || !participantExists(*participant)) return;
    if (contains(variablesOf(*participant), *variable)) return;
    std::string roleWord = role;
    roleWord[0] = static_cast<char>(roleWord[0] - 'A' + 'a');
    report(Rule::UndeclaredVariable,
           {kInterfaceRoot + interface + "/DataTransfer/" + transfer + "/" + role + "Variable"},
           *variable,
           roleWord + " variable " + quoted(*variable) + " is not declared by participant " +
               quoted(*participant),
           variablesOf(*participant), "participant " + quoted(*participant) + " declares",
           kParticipantRoot + *participant + "/Variable/" + *variable);
  }

  void checkInterface(const std::string& interface) {
    checkSide(interface, "One");
    checkSide(interface, "Two");
    const Names* transfers = _setup.answer<Names>("getTransferNames", {interface});
    if (transfers == nullptr) return;
    for (const std::string& transfer : *transfers) {
      // An expression computes its values on the target side and has no source variable.
      const bool* expression = _setup.answer<bool>("isTransferExpression", {interface, transfer});
      if (expression != nullptr && !*expression) {
        checkTransferVariable(interface, transfer,
                              _setup.answer<Enumeration>("getSourceSide", {interface, transfer}),
                              "Source");
      }
      checkTransferVariable(interface, transfer,
                            _setup.answer<Enumeration>("getTargetSide", {interface, transfer}),
                            "Target");
    }
  }

  const catalog::SetupRecords& _setup;
  std::optional<Names> _participants;
  std::map<std::string, Names> _variables;
  std::vector<BrokenReference> _found;
};

}  // namespace

std::vector<BrokenReference> brokenReferences(const catalog::SetupRecords& setup) {
  return Checker(setup).run();
}

}  // namespace cosim::diagnostics
