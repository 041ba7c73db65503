/*
 * Compares the names that some recorded answers refer to with the names that others declare, and
 * turns each mismatch into a warning with its place. A Checker serves one call: the constructor
 * takes the participant list, then run() goes through the region inputs and after them each
 * interface with its sides and transfers, which is also the order of the warnings. Answers come as
 * pointers, null when there is none, and a check that lacks one of its answers is skipped without
 * a warning. The variables of a participant come from the catalog and are kept for later checks.
 */
#include "CrossReferences.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace cosim::tool {

namespace {

using Names = std::vector<std::string>;
using catalog::Enumeration;

// The reference frame and instancing that a side may name without the library defining
// them.
constexpr char kGlobalReferenceFrame[] = "GlobalReferenceFrame";

bool contains(const Names& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

std::string quoted(const std::string& name) { return "\"" + name + "\""; }

class Checker {
 public:
  explicit Checker(const catalog::SetupRecords& setup) : _setup(setup) {
    // No answer leaves _participants unset, which differs from an answered empty list: unset turns
    // the participant checks off, while an empty list makes every participant that a side names a
    // missing one.
    if (const Names* names = setup.answer<Names>("getParticipantNames", {})) _participants = *names;
  }

  std::vector<Warning> run() {
    checkRegionInputs();
    if (const Names* interfaces = _setup.answer<Names>("getInterfaceNames", {})) {
      for (const std::string& interface : *interfaces) checkInterface(interface);
    }
    // Moves the list out, so _warnings is not to be read afterwards; crossReferenceWarnings()
    // makes a fresh Checker for each run.
    return std::move(_warnings);
  }

 private:
  void warn(std::string place, std::string message) {
    _warnings.push_back({std::move(place), std::move(message)});
  }

  // Also false when the participant list has no answer, so a caller that warns on false must test
  // _participants first, as checkSide() does.
  bool participantExists(const std::string& participant) const {
    return _participants && contains(*_participants, participant);
  }

  // Asks the catalog once per participant, since many regions and transfers can name the same one.
  // The returned reference stays valid when later calls add participants, because std::map does
  // not move its elements.
  const Names& variablesOf(const std::string& participant) {
    auto found = _variables.find(participant);
    if (found == _variables.end()) {
      found = _variables.emplace(participant, catalog::participantVariableNames(participant)).first;
    }
    return found->second;
  }

  // With participant A declaring only "p" and its region wall taking "T" as input, this warns at
  // "participant A region wall" about "T". A region without an answer is passed over and the
  // others are still checked.
  void checkRegionInputs() {
    if (!_participants) return;
    for (const std::string& participant : *_participants) {
      const Names* regions = _setup.answer<Names>("getParticipantRegionNames", {participant});
      if (regions == nullptr) continue;
      for (const std::string& region : *regions) {
        const Names* inputs = _setup.answer<Names>("getInputVariableNames", {participant, region});
        if (inputs == nullptr) continue;
        for (const std::string& variable : *inputs) {
          if (!contains(variablesOf(participant), variable)) {
            warn("participant " + participant + " region " + region,
                 "input variable " + quoted(variable) + " is not declared by participant " +
                     quoted(participant));
          }
        }
      }
    }
  }

  // The participant, the reference frame and the instancing are checked independently, so one side
  // can give several warnings.
  void checkSide(const std::string& interface, const std::string& side) {
    const std::string place = "interface " + interface + " side " + side;
    const std::string* participant =
        _setup.answer<std::string>("getParticipantName", {interface, side});
    if (participant != nullptr && _participants) {
      // A missing participant ends this branch: its regions have nothing to be compared with, and
      // the one mistake gives one warning here instead of another for each region.
      if (!participantExists(*participant)) {
        warn(place, "participant " + quoted(*participant) + " does not exist");
      } else if (const Names* declared =
                     _setup.answer<Names>("getParticipantRegionNames", {*participant})) {
        if (const Names* regions = _setup.answer<Names>("getRegionNames", {interface, side})) {
          for (const std::string& region : *regions) {
            if (!contains(*declared, region)) {
              warn(place, "region " + quoted(region) + " is not declared by participant " +
                              quoted(*participant));
            }
          }
        }
      }
    }
    const std::string* frame =
        _setup.answer<std::string>("getReferenceFrameForInterfaceSide", {interface, side});
    const Names* frames = _setup.answer<Names>("getReferenceFrameNames", {});
    if (frame != nullptr && frames != nullptr && *frame != kGlobalReferenceFrame &&
        !contains(*frames, *frame)) {
      warn(place, "reference frame " + quoted(*frame) + " is not defined in the settings library");
    }
    const std::string* instancing =
        _setup.answer<std::string>("getInstancingForInterfaceSide", {interface, side});
    const Names* instancings = _setup.answer<Names>("getInstancingNames", {});
    // An empty instancing name is accepted, whereas an empty frame name above is looked up like
    // any other.
    if (instancing != nullptr && instancings != nullptr && !instancing->empty() &&
        !contains(*instancings, *instancing)) {
      warn(place, "instancing " + quoted(*instancing) + " is not defined in the settings library");
    }
  }

  // "role" is "source" or "target"; the variable belongs to the participant of that side.
  void checkTransferVariable(const std::string& interface, const std::string& transfer,
                             const Enumeration* side, const char* role) {
    if (side == nullptr) return;
    const std::string* variable =
        _setup.answer<std::string>("getVariableName", {interface, transfer, side->name});
    const std::string* participant =
        _setup.answer<std::string>("getParticipantName", {interface, side->name});
    // A participant that does not exist is left to checkSide(), so that the mistake is not
    // repeated for each transfer.
    if (variable == nullptr || participant == nullptr || !participantExists(*participant)) return;
    if (!contains(variablesOf(*participant), *variable)) {
      warn("interface " + interface + " transfer " + transfer,
           std::string(role) + " variable " + quoted(*variable) +
               " is not declared by participant " + quoted(*participant));
    }
  }

  void checkInterface(const std::string& interface) {
    checkSide(interface, "One");
    checkSide(interface, "Two");
    const Names* transfers = _setup.answer<Names>("getTransferNames", {interface});
    if (transfers == nullptr) return;
    for (const std::string& transfer : *transfers) {
      // An expression computes its values on the target side and has no source variable.
      const bool* expression = _setup.answer<bool>("isTransferExpression", {interface, transfer});
      // Needs a definite "false": without an answer the transfer may still be an expression, and a
      // warning about its source could be wrong. The target is checked in either case.
      if (expression != nullptr && !*expression) {
        checkTransferVariable(interface, transfer,
                              _setup.answer<Enumeration>("getSourceSide", {interface, transfer}),
                              "source");
      }
      checkTransferVariable(interface, transfer,
                            _setup.answer<Enumeration>("getTargetSide", {interface, transfer}),
                            "target");
    }
  }

  // A reference, so the records must outlive the Checker.
  const catalog::SetupRecords& _setup;
  std::optional<Names> _participants;
  std::map<std::string, Names> _variables;
  std::vector<Warning> _warnings;
};

}  // namespace

std::vector<Warning> crossReferenceWarnings(const catalog::SetupRecords& setup) {
  return Checker(setup).run();
}

}  // namespace cosim::tool
