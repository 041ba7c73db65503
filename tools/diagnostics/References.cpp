#include "diagnostics/References.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "diagnostics/Suggestions.h"
#include "diagnostics/TreeValues.h"
#include "query-table/QueryTable.h"
#include "query-table/SetupWalk.h"
#include "vorn/Database.h"

namespace cosim::diagnostics {

namespace {

using Names = std::vector<std::string>;
using querytable::kInterfaceRoot;
using querytable::kParticipantRoot;

// The reference frame that a side may name without the library defining it.
constexpr char kGlobalReferenceFrame[] = "GlobalReferenceFrame";
constexpr char kExpressionOption[] = "UsingExpression";
// The strings are both the accepted values of "TargetSide" and the middle of a side's keys: "One"
// gives "SideOneParticipant".
constexpr const char* kSides[] = {"One", "Two"};

// The key that "parts" make together, its room made at once: the pass makes a few keys for
// every entity, and growing each by its parts would copy it again for each.
std::string joined(std::initializer_list<std::string_view> parts) {
  std::size_t size = 0;
  for (std::string_view part : parts) size += part.size();
  std::string key;
  key.reserve(size);
  for (std::string_view part : parts) key.append(part);
  return key;
}

// A linear search, so the list may be in any order, as _frames is once the global frame is put in
// front.
bool contains(const Names& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

class Checker {
 public:
  Checker()
      : _participants(childDirectories("/Settings/CouplingParticipant")),
        _frames(childDirectories("/Settings/Library/ReferenceFrame")),
        _instancings(childDirectories("/Settings/Library/Instancing")) {
    // Added only when the library does not list it, so that it appears once in a note. The list is
    // thus never empty, and the note on an undefined frame never reads "none".
    if (!contains(_frames, kGlobalReferenceFrame))
      _frames.insert(_frames.begin(), kGlobalReferenceFrame);
  }

  // The participants are listed in ascending order: a side's participant is found by halves.
  bool isParticipant(const std::string& name) const {
    return std::binary_search(_participants.begin(), _participants.end(), name);
  }

  std::vector<BrokenReference> run() {
    checkRegionInputs();
    for (const std::string& interface : childDirectories("/Settings/CouplingInterface")) {
      checkInterface(joined({kInterfaceRoot, interface}));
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
    DeclaredNames& names = namesOf(declared);
    diagnostic.suggestion = names.suggestion(name);
    diagnostic.notes.push_back(declaredBy + " " + names.quotedNames(name));
    found.referencedKey = std::move(referencedKey);
    _found.push_back(std::move(found));
  }

  // The search of each list that names are checked against, made when a name is first not
  // found in it; the lists stay where they are for the whole run.
  DeclaredNames& namesOf(const Names& declared) {
    auto found = _searches.find(&declared);
    if (found == _searches.end()) found = _searches.try_emplace(&declared, declared).first;
    return found->second;
  }

  const Names& regionsOf(const std::string& participant) {
    auto found = _regions.find(participant);
    if (found == _regions.end()) {
      found = _regions
                  .emplace(participant,
                           childDirectories(joined({kParticipantRoot, participant, "/Region"})))
                  .first;
    }
    return found->second;
  }

  // Asks for a participant's variables once and keeps them, since many regions and transfers name
  // the same participant. The reference stays good while others are added, because a map does not
  // move its elements.
  const Names& variablesOf(const std::string& participant) {
    auto found = _variables.find(participant);
    if (found == _variables.end()) {
      found =
          _variables.emplace(participant, querytable::participantVariableNames(participant)).first;
    }
    return found->second;
  }

  // A variable named at "key" that "participant" must declare; "what" is "input variable".
  void checkVariable(const Place& place, const std::string& variable,
                     const std::string& participant, const std::string& what) {
    if (contains(variablesOf(participant), variable)) return;
    report(Rule::UndeclaredVariable, place, variable,
           what + " " + quoted(variable) + " is not declared by participant " + quoted(participant),
           variablesOf(participant), "participant " + quoted(participant) + " declares",
           kParticipantRoot + participant + "/Variable/" + variable);
  }

  void checkRegionInputs() {
    for (const std::string& participant : _participants) {
      const std::string regions = joined({kParticipantRoot, participant, "/Region"});
      for (const std::string& region : regionsOf(participant)) {
        const std::string key = joined({regions, "/", region, "/InputVariables"});
        const Names* inputs = storedValue<Names>(key);
        if (inputs == nullptr) continue;
        for (std::size_t i = 0; i < inputs->size(); ++i) {
          checkVariable({key, i}, (*inputs)[i], participant, "input variable");
        }
      }
    }
  }

  // Checks side "side" of the interface at "interfaceKey"; the declared participant that it
  // names, or null when it names none.
  const std::string* checkSide(const std::string& interfaceKey, const std::string& side) {
    const std::string sideKey = joined({interfaceKey, "/Side", side});
    const std::string* declaredParticipant = nullptr;
    if (const std::string* participant =
            storedValue<std::string>(joined({sideKey, "Participant"}))) {
      if (isParticipant(*participant)) declaredParticipant = participant;
      // A participant that is a value, not an object, is told as a value of the wrong type.
      const bool named =
          declaredParticipant != nullptr || Database().exists(kParticipantRoot + *participant);
      if (!named) {
        report(Rule::UndeclaredParticipant, {sideKey + "Participant"}, *participant,
               "participant " + quoted(*participant) + " is not declared", _participants,
               "the file declares", kParticipantRoot + *participant);
      } else if (const Names* regions = declaredParticipant != nullptr
                                            ? storedValue<Names>(joined({sideKey, "Regions"}))
                                            : nullptr) {
        const Names& declared = regionsOf(*participant);
        for (std::size_t i = 0; i < regions->size(); ++i) {
          const std::string& region = (*regions)[i];
          if (contains(declared, region)) continue;
          report(Rule::UndeclaredRegion, {sideKey + "Regions", i}, region,
                 "region " + quoted(region) + " is not declared by participant " +
                     quoted(*participant),
                 declared, "participant " + quoted(*participant) + " declares",
                 kParticipantRoot + *participant + "/Region/" + region);
        }
      }
    }
    const std::string* frame = storedValue<std::string>(joined({sideKey, "ReferenceFrame"}));
    if (frame != nullptr && !contains(_frames, *frame)) {
      report(Rule::UndefinedReferenceFrame, {sideKey + "ReferenceFrame"}, *frame,
             "reference frame " + quoted(*frame) + " is not defined in the settings library",
             _frames, "the settings library defines", "");
    }
    const std::string* instancing = storedValue<std::string>(joined({sideKey, "Instancing"}));
    if (instancing != nullptr && !instancing->empty() && !contains(_instancings, *instancing)) {
      report(Rule::UndefinedInstancing, {sideKey + "Instancing"}, *instancing,
             "instancing " + quoted(*instancing) + " is not defined in the settings library",
             _instancings, "the settings library defines", "");
    }
    return declaredParticipant;
  }

  bool declares(const std::string* participant, const std::string* variable) {
    return participant != nullptr && variable != nullptr &&
           contains(variablesOf(*participant), *variable);
  }

  // The declared participant of each side of an interface, in the order of kSides (null for
  // none), found once for all its transfers.
  using SideParticipants = std::array<const std::string*, 2>;

  static const std::string* participantOn(const SideParticipants& participants,
                                          const std::string& side) {
    return participants[side == kSides[0] ? 0 : 1];
  }

  // Both variables of a transfer declared by the participants of the sides opposite to those
  // it names: one mistake, the target side, where two references look broken.
  bool checkReversedSides(const SideParticipants& participants, const std::string& transferKey,
                          const std::string& target, const std::string& source,
                          const std::string* targetVariable, const std::string* sourceVariable) {
    const std::string* receiver = participantOn(participants, target);
    const std::string* sender = participantOn(participants, source);
    if (targetVariable == nullptr || sourceVariable == nullptr ||
        declares(receiver, targetVariable) || declares(sender, sourceVariable) ||
        !declares(sender, targetVariable) || !declares(receiver, sourceVariable)) {
      return false;
    }
    BrokenReference found;
    Diagnostic& diagnostic = found.diagnostic;
    diagnostic.rule = Rule::ReversedTargetSide;
    diagnostic.place = {transferKey + "/TargetSide"};
    diagnostic.message = "\"TargetSide\" is " + quoted(target) +
                         ", but the variables are declared the other way round: target variable " +
                         quoted(*targetVariable) + " by participant " + quoted(*sender) +
                         " on side " + source + ", source variable " + quoted(*sourceVariable) +
                         " by " + quoted(*receiver) + " on side " + target;
    diagnostic.suggestion = source;
    _found.push_back(std::move(found));
    return true;
  }

  // The variable written at "key", when there is one, declared by "participant", when the side
  // names a declared one.
  void checkTransferVariable(const std::string& key, const std::string* variable,
                             const std::string* participant, const std::string& what) {
    if (variable == nullptr || participant == nullptr) return;
    checkVariable({key}, *variable, *participant, what);
  }

  void checkTransfer(const SideParticipants& participants, const std::string& transferKey) {
    const std::string* target = storedValue<std::string>(joined({transferKey, "/TargetSide"}));
    if (target == nullptr || (*target != kSides[0] && *target != kSides[1])) return;
    const std::string source = *target == kSides[0] ? kSides[1] : kSides[0];
    const std::string* option = storedValue<std::string>(joined({transferKey, "/Option"}));
    // An expression computes its values on the target side and has no source variable.
    const bool expression = option != nullptr && *option == kExpressionOption;
    const std::string targetKey = joined({transferKey, "/TargetVariable"});
    const std::string* targetVariable = storedValue<std::string>(targetKey);
    const std::string sourceKey = expression ? "" : joined({transferKey, "/SourceVariable"});
    const std::string* sourceVariable = expression ? nullptr : storedValue<std::string>(sourceKey);
    if (!expression && checkReversedSides(participants, transferKey, *target, source,
                                          targetVariable, sourceVariable)) {
      return;
    }
    checkTransferVariable(targetKey, targetVariable, participantOn(participants, *target),
                          "target variable");
    if (!expression) {
      checkTransferVariable(sourceKey, sourceVariable, participantOn(participants, source),
                            "source variable");
    }
  }

  void checkInterface(const std::string& interfaceKey) {
    const SideParticipants participants = {checkSide(interfaceKey, kSides[0]),
                                           checkSide(interfaceKey, kSides[1])};
    for (const std::string& transfer : childDirectories(joined({interfaceKey, "/DataTransfer"}))) {
      checkTransfer(participants, joined({interfaceKey, "/DataTransfer/", transfer}));
    }
  }

  Names _participants;
  Names _frames;
  Names _instancings;
  // Each participant's declared names, listed when first needed; looked up by hash, as a
  // check of every transfer asks for them.
  std::unordered_map<std::string, Names> _regions;
  std::unordered_map<std::string, Names> _variables;
  std::map<const Names*, DeclaredNames> _searches;
  std::vector<BrokenReference> _found;
};

}  // namespace

// A new checker for each call, so no list or cached variable outlasts the tree it was read from.
std::vector<BrokenReference> brokenReferences() { return Checker().run(); }

}  // namespace cosim::diagnostics
