// Whether the coupling makes physical sense, from the answers of the walk: what each transfer
// moves from where to where, and which regions take which variables. Each finding is a
// warning at the value a person would change; a value that the file does not write (a
// default, or one that a failing query never reached) is not pointed at.

#include "diagnostics/CouplingRules.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <initializer_list>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "cosim/Variables.h"
#include "diagnostics/Suggestions.h"
#include "diagnostics/TreeValues.h"
#include "vorn/Database.h"

namespace cosim::diagnostics {

namespace {

using Names = std::vector<std::string>;
using Name = std::string_view;
using querytable::Enumeration;
using querytable::kInterfaceRoot;
using querytable::kParticipantRoot;

const char* const kSides[] = {"One", "Two"};

Name otherSide(Name side) { return side == "One" ? "Two" : "One"; }

std::string transferKey(Name interfaceName, Name transfer) {
  return kInterfaceRoot + std::string(interfaceName) + "/DataTransfer/" + std::string(transfer);
}

std::string inputVariablesKey(Name participant, Name region) {
  return kParticipantRoot + std::string(participant) + "/Region/" + std::string(region) +
         "/InputVariables";
}

std::string quoted(Name name) { return diagnostics::quoted(std::string(name)); }

// A quantity whose total over the interface is what counts (a force, a heat rate); the other
// quantities are intensive: their values at each place count.
bool isExtensiveQuantity(QuantityType quantity) {
  return quantity == QuantityType::Force || quantity == QuantityType::HeatRate;
}

// The variable of a transfer's side: the participant that declares it and its quantity; the
// names are the walk's own.
struct SideVariable {
  Name participant;
  Name name;
  std::optional<QuantityType> quantity;  // none where the participant does not declare it
  bool extensive = false;
  const char* member;  // "TargetVariable", "SourceVariable"
};

// One data transfer that the run carries out, as the walk answered it.
struct Transfer {
  Name interfaceName;
  Name name;
  std::optional<SideVariable> source;  // none for an expression transfer
  SideVariable target;
  const Names* targetRegions;

  std::string key(const char* member) const {
    return transferKey(interfaceName, name) + "/" + member;
  }
  std::string targetKey() const { return key(target.member); }
};

// The queries whose answers the rules read.
constexpr std::string_view kReadQueries[] = {"getInterfaceNames",
                                             "getParticipantNames",
                                             "getTransferNames",
                                             "getParticipantName",
                                             "getRegionNames",
                                             "getTargetSide",
                                             "getVariableName",
                                             "isTransferExpression",
                                             "getMappingType",
                                             "getQuantityType",
                                             "isExtensive",
                                             "getInputVariableNames",
                                             "isConservativeIntensiveMapping"};

// The answers of those queries, gathered in one pass over the walk's records and kept by
// their first two arguments, the names of the entity they belong to (a transfer, a variable,
// an interface's side): a rule finds an entity's answers with one look-up in a table of a few
// thousand entities, far fewer than the walk's records.
class Answers {
 public:
  explicit Answers(const querytable::SetupRecords& setup) {
    const std::vector<querytable::Query>& table = querytable::queries();
    _wanted.assign(table.size(), false);
    for (const std::string_view name : kReadQueries) {
      for (const querytable::Query* query : querytable::findQueries(name)) {
        _wanted[static_cast<std::size_t>(query - table.data())] = true;
      }
    }
    EntityKey current;
    std::vector<Entry>* answers = nullptr;
    for (const querytable::Record& record : setup.records()) {
      if (!record.answer || !_wanted[static_cast<std::size_t>(record.query - table.data())]) {
        continue;
      }
      const querytable::Arguments& arguments = record.arguments;
      const std::size_t named = std::min<std::size_t>(arguments.size(), 2);
      EntityKey key;
      key.count = named;
      for (std::size_t i = 0; i < named; ++i) key.names[i] = arguments[i];
      // The records of one entity mostly follow one another: its table entry is found once.
      if (answers == nullptr || !(key == current)) {
        current = key;
        answers = &_entities[key];
      }
      const Name extra = arguments.size() > named ? Name(arguments[named]) : Name();
      answers->push_back({record.query->name, extra, &*record.answer});
    }
  }

  // The answer of "query" with "arguments" as a T; null when there is none of that type.
  template <class T>
  const T* of(std::string_view query, std::initializer_list<Name> arguments) const {
    EntityKey key;
    Name extra;
    for (const Name argument : arguments) {
      if (key.count < key.names.size()) {
        key.names[key.count++] = argument;
      } else {
        extra = argument;
      }
    }
    const auto found = _entities.find(key);
    if (found == _entities.end()) return nullptr;
    for (const Entry& entry : found->second) {
      if (entry.query == query && entry.extra == extra) return std::get_if<T>(entry.answer);
    }
    return nullptr;
  }

 private:
  struct EntityKey {
    std::array<Name, 2> names;
    std::size_t count = 0;

    bool operator==(const EntityKey& other) const {
      return count == other.count && names == other.names;
    }
  };
  struct EntityHash {
    std::size_t operator()(const EntityKey& key) const {
      std::size_t hash = key.count;
      for (std::size_t i = 0; i < key.count; ++i) {
        hash = hash * 31 + std::hash<Name>()(key.names[i]);
      }
      return hash;
    }
  };
  struct Entry {
    Name query;
    Name extra;
    const querytable::Answer* answer;
  };

  std::vector<bool> _wanted;
  std::unordered_map<EntityKey, std::vector<Entry>, EntityHash> _entities;
};

class CouplingRules {
 public:
  CouplingRules(const querytable::SetupRecords& setup, bool judgeAbsences)
      : _setup(setup), _answers(setup), _judgeAbsences(judgeAbsences) {}

  std::vector<Diagnostic> run() {
    gatherTransfers();
    for (const Transfer& transfer : _transfers) {
      checkQuantities(transfer);
      checkTargetIsInput(transfer);
      checkMapping(transfer);
    }
    checkWriters();
    // What no transfer feeds and whom no interface couples are judged only once every query
    // answers: a failing one may be the transfer or the interface meant.
    if (_judgeAbsences && everyQueryAnswered()) {
      checkUnfedInputs();
      checkUncoupledParticipants();
    }
    checkSides();
    return std::move(_found);
  }

 private:
  bool everyQueryAnswered() const {
    for (const querytable::Record& record : _setup.records()) {
      if (record.error) return false;
    }
    return true;
  }

  template <class T>
  const T* answer(std::string_view query, std::initializer_list<Name> arguments) const {
    return _answers.of<T>(query, arguments);
  }

  std::optional<QuantityType> quantityOf(Name participant, Name variable) const {
    const auto* quantity = answer<Enumeration>("getQuantityType", {participant, variable});
    if (quantity == nullptr) return std::nullopt;
    return static_cast<QuantityType>(quantity->value);
  }

  std::optional<SideVariable> sideVariable(Name interfaceName, Name transfer, Name side,
                                           const char* member) const {
    const auto* participant = answer<std::string>("getParticipantName", {interfaceName, side});
    const auto* name = answer<std::string>("getVariableName", {interfaceName, transfer, side});
    if (participant == nullptr || name == nullptr) return std::nullopt;
    const bool* extensive = answer<bool>("isExtensive", {*participant, *name});
    return SideVariable{*participant, *name, quantityOf(*participant, *name),
                        extensive != nullptr && *extensive, member};
  }

  void gatherTransfers() {
    const Names* interfaces = answer<Names>("getInterfaceNames", {});
    if (interfaces == nullptr) return;
    for (const std::string& interfaceName : *interfaces) {
      const Names* transfers = answer<Names>("getTransferNames", {interfaceName});
      if (transfers == nullptr) continue;
      for (const std::string& name : *transfers) {
        const auto* side = answer<Enumeration>("getTargetSide", {interfaceName, name});
        if (side == nullptr || (side->name != "One" && side->name != "Two")) continue;
        std::optional<SideVariable> target =
            sideVariable(interfaceName, name, side->name, "TargetVariable");
        const Names* regions = answer<Names>("getRegionNames", {interfaceName, side->name});
        if (!target || regions == nullptr) continue;
        const bool* expression = answer<bool>("isTransferExpression", {interfaceName, name});
        std::optional<SideVariable> source;
        if (expression == nullptr || !*expression) {
          source = sideVariable(interfaceName, name, otherSide(side->name), "SourceVariable");
        }
        _transfers.push_back({interfaceName, name, source, *target, regions});
      }
    }
  }

  // "Unspecified" says nothing about the quantity, so it matches any.
  void checkQuantities(const Transfer& transfer) {
    if (!transfer.source || !transfer.source->quantity || !transfer.target.quantity) return;
    const QuantityType from = *transfer.source->quantity;
    const QuantityType to = *transfer.target.quantity;
    if (from == to || from == QuantityType::Unspecified || to == QuantityType::Unspecified) {
      return;
    }
    warn(Rule::QuantityMismatch, transfer.targetKey(),
         "transfer " + quoted(transfer.name) + " sends " + quoted(transfer.source->name) + " (" +
             quantityName(from) + ") into " + quoted(transfer.target.name) + " (" +
             quantityName(to) + ")",
         "a transfer moves one quantity: its source and target variables hold the same "
         "\"QuantityType\"");
  }

  // A variable that its participant does not declare is an error of its own.
  void checkTargetIsInput(const Transfer& transfer) {
    if (!transfer.target.quantity) return;
    for (const std::string& region : *transfer.targetRegions) {
      const Names* inputs =
          answer<Names>("getInputVariableNames", {transfer.target.participant, region});
      if (inputs == nullptr || contains(*inputs, transfer.target.name)) continue;
      Diagnostic* diagnostic =
          warn(Rule::TargetNotInput, transfer.targetKey(),
               "target variable " + quoted(transfer.target.name) +
                   " is not an input variable of region " + quoted(region) + " of participant " +
                   quoted(transfer.target.participant),
               inputs->empty() ? "the region takes no input variable"
                               : "the region's \"InputVariables\" are " + quotedList(*inputs));
      if (diagnostic != nullptr) {
        diagnostic->help = "add " + quoted(transfer.target.name) +
                           " to the \"InputVariables\" of region " + quoted(region);
      }
      return;
    }
  }

  void checkMapping(const Transfer& transfer) {
    const std::string key = transfer.key("MappingType");
    const auto* mapping =
        answer<Enumeration>("getMappingType", {transfer.interfaceName, transfer.name});
    const std::optional<QuantityType> quantity = transfer.target.quantity;
    if (mapping == nullptr || !quantity || *quantity == QuantityType::Unspecified) return;
    const bool extensive = transfer.target.extensive || isExtensiveQuantity(*quantity);
    const std::string what = quoted(transfer.target.name) + " (" + quantityName(*quantity) + ")";
    if (extensive && mapping->name == "ProfilePreserving") {
      Diagnostic* diagnostic =
          warn(Rule::MappingForQuantity, key,
               "transfer " + quoted(transfer.name) + " maps " + what +
                   ", an extensive quantity, profile-preserving: its total over the interface "
                   "is not kept",
               "conservative mapping keeps the total of a force or a heat rate; profile-"
               "preserving mapping keeps the values at each place");
      if (diagnostic != nullptr) diagnostic->suggestion = "Conservative";
      return;
    }
    const bool* intensiveMapping =
        answer<bool>("isConservativeIntensiveMapping", {transfer.interfaceName, transfer.name});
    if (!extensive && mapping->name == "Conservative" && intensiveMapping != nullptr &&
        !*intensiveMapping) {
      Diagnostic* diagnostic =
          warn(Rule::MappingForQuantity, key,
               "transfer " + quoted(transfer.name) + " maps " + what +
                   ", an intensive quantity, conservatively without conservative-intensive "
                   "mapping: its values at each place are not kept",
               "profile-preserving mapping keeps the values of a temperature or a displacement "
               "at each place; conservative mapping keeps a total");
      if (diagnostic != nullptr) diagnostic->suggestion = "ProfilePreserving";
    }
  }

  // Each variable of a region is written by one transfer: of two, which one the region takes
  // is not defined.
  void checkWriters() {
    std::map<std::tuple<Name, Name, Name>, const Transfer*> writers;
    for (const Transfer& transfer : _transfers) {
      for (const std::string& region : *transfer.targetRegions) {
        const auto [first, added] = writers.emplace(
            std::tuple<Name, Name, Name>(transfer.target.participant, region, transfer.target.name),
            &transfer);
        if (added) continue;
        warn(Rule::TwoWriters, transfer.targetKey(),
             "transfers " + quoted(first->second->name) + " and " + quoted(transfer.name) +
                 " both write " + quoted(transfer.target.name) + " of region " + quoted(region) +
                 " of participant " + quoted(transfer.target.participant),
             "a variable of a region takes the values of one transfer; of two, the one the run "
             "keeps is not defined");
        break;
      }
    }
  }

  // The (participant, region, variable) that a suppressed transfer would write: an input it
  // feeds is switched off on purpose. The walk does not list such transfers, so they are read
  // from the tree.
  std::set<std::tuple<std::string, std::string, std::string>> switchedOffTargets() const {
    std::set<std::tuple<std::string, std::string, std::string>> targets;
    // Most set-ups suppress nothing: the listings then hold every transfer.
    const Names* interfaces = answer<Names>("getInterfaceNames", {});
    if (interfaces == nullptr) return targets;
    for (const std::string& interfaceName : *interfaces) {
      const Names* listed = answer<Names>("getTransferNames", {interfaceName});
      for (const std::string& name :
           childDirectories(kInterfaceRoot + interfaceName + "/DataTransfer")) {
        if (listed != nullptr && contains(*listed, name)) continue;
        const std::string key = transferKey(interfaceName, name);
        const std::string* side = storedValue<std::string>(key + "/TargetSide");
        const std::string* variable = storedValue<std::string>(key + "/TargetVariable");
        if (side == nullptr || variable == nullptr) continue;
        const auto* participant = answer<std::string>("getParticipantName", {interfaceName, *side});
        const Names* regions = answer<Names>("getRegionNames", {interfaceName, *side});
        if (participant == nullptr || regions == nullptr) continue;
        for (const std::string& region : *regions) targets.emplace(*participant, region, *variable);
      }
    }
    return targets;
  }

  void checkUnfedInputs() {
    std::set<std::pair<Name, Name>> coupledRegions;
    const Names* interfaces = answer<Names>("getInterfaceNames", {});
    if (interfaces == nullptr) return;
    for (const std::string& interfaceName : *interfaces) {
      for (const char* side : kSides) {
        const auto* participant = answer<std::string>("getParticipantName", {interfaceName, side});
        const Names* regions = answer<Names>("getRegionNames", {interfaceName, side});
        if (participant == nullptr || regions == nullptr) continue;
        for (const std::string& region : *regions) coupledRegions.emplace(*participant, region);
      }
    }
    // A transfer into a variable that is not declared is an error of its own; which input it
    // meant to feed is not known, so its regions' inputs are not judged.
    const std::set<std::tuple<std::string, std::string, std::string>> switchedOff =
        switchedOffTargets();
    std::set<std::tuple<Name, Name, Name>> fed;
    for (const auto& [participant, region, variable] : switchedOff) {
      fed.emplace(participant, region, variable);
    }
    std::set<std::pair<Name, Name>> unknownTargets;
    for (const Transfer& transfer : _transfers) {
      for (const std::string& region : *transfer.targetRegions) {
        fed.emplace(transfer.target.participant, region, transfer.target.name);
        if (!transfer.target.quantity) unknownTargets.emplace(transfer.target.participant, region);
      }
    }
    for (const auto& [participant, region] : coupledRegions) {
      const Names* inputs = answer<Names>("getInputVariableNames", {participant, region});
      if (inputs == nullptr || unknownTargets.count({participant, region}) != 0) continue;
      for (std::size_t i = 0; i < inputs->size(); ++i) {
        if (fed.count({participant, region, Name((*inputs)[i])}) != 0) continue;
        if (!quantityOf(participant, (*inputs)[i])) continue;  // not declared: an error already
        Diagnostic diagnostic =
            warningAt(Rule::UnfedInput, inputVariablesKey(participant, region),
                      "no transfer feeds input variable " + quoted((*inputs)[i]) + " of region " +
                          quoted(region) + " of participant " + quoted(participant),
                      "a region of an interface takes its input variables from the transfers "
                      "into it");
        diagnostic.place.element = i;
        keep(std::move(diagnostic));
      }
    }
  }

  void checkSides() {
    const Names* interfaces = answer<Names>("getInterfaceNames", {});
    if (interfaces == nullptr) return;
    for (const std::string& interfaceName : *interfaces) {
      const auto* one = answer<std::string>("getParticipantName", {interfaceName, "One"});
      const auto* two = answer<std::string>("getParticipantName", {interfaceName, "Two"});
      if (one != nullptr && two != nullptr && *one == *two) {
        warn(Rule::SameParticipantSides, kInterfaceRoot + interfaceName + "/SideTwoParticipant",
             "both sides of interface " + quoted(interfaceName) + " name participant " +
                 quoted(*one),
             "an interface couples two participants, one on each side");
      }
    }
  }

  void checkUncoupledParticipants() {
    const Names* interfaces = answer<Names>("getInterfaceNames", {});
    const Names* participants = answer<Names>("getParticipantNames", {});
    if (interfaces == nullptr || participants == nullptr) return;
    std::set<Name> coupled;
    for (const std::string& interfaceName : *interfaces) {
      for (const char* side : kSides) {
        const auto* name = answer<std::string>("getParticipantName", {interfaceName, side});
        if (name != nullptr) coupled.insert(*name);
      }
    }
    for (const std::string& participant : *participants) {
      if (coupled.count(Name(participant)) != 0) continue;
      Diagnostic diagnostic =
          warningAt(Rule::UncoupledParticipant, kParticipantRoot + participant,
                    "no interface couples participant " + quoted(participant),
                    "a participant takes part through the sides of the interfaces that name it");
      diagnostic.place.atName = true;
      keep(std::move(diagnostic));
    }
  }

  static bool contains(const Names& names, Name name) {
    for (const std::string& each : names) {
      if (each == name) return true;
    }
    return false;
  }

  static std::string quantityName(QuantityType quantity) {
    for (const auto& entry : kQuantityTypeSettings) {
      if (entry.value == quantity) return std::string(entry.text);
    }
    return "an unknown quantity";
  }

  Diagnostic* warn(Rule rule, const std::string& key, std::string message, std::string note) {
    return keep(warningAt(rule, key, std::move(message), std::move(note)));
  }

  // The finding, where the file writes its place; null when it does not.
  Diagnostic* keep(Diagnostic diagnostic) {
    if (!Database().exists(diagnostic.place.key)) return nullptr;
    _found.push_back(std::move(diagnostic));
    return &_found.back();
  }

  const querytable::SetupRecords& _setup;
  const Answers _answers;
  const bool _judgeAbsences;
  std::vector<Transfer> _transfers;
  std::vector<Diagnostic> _found;
};

}  // namespace

std::vector<Diagnostic> couplingProblems(const querytable::SetupRecords& setup,
                                         bool judgeAbsences) {
  return CouplingRules(setup, judgeAbsences).run();
}

}  // namespace cosim::diagnostics
