// Whether the coupling makes physical sense, from the answers of the walk: what each transfer
// moves from where to where, and which regions take which variables. Each finding is a
// warning at the value a person would change; a value that the file does not write (a
// default, or one that a failing query never reached) is not pointed at.

#include "diagnostics/CouplingRules.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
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

struct TransferAnswers;

// One data transfer that the run carries out, as the walk answered it.
struct Transfer {
  Name interfaceName;
  Name name;
  std::optional<SideVariable> source;  // none for an expression transfer
  SideVariable target;
  const Names* targetRegions;
  const TransferAnswers* answers;

  std::string key(const char* member) const {
    return transferKey(interfaceName, name) + "/" + member;
  }
  std::string targetKey() const { return key(target.member); }
};

// A hash of a few names together, for the tables that the rules look names up in.
struct NamesHash {
  static std::size_t of(std::initializer_list<Name> names) {
    std::size_t hash = 0;
    for (const Name name : names) hash = hash * 31 + std::hash<Name>()(name);
    return hash;
  }
  std::size_t operator()(const std::pair<Name, Name>& names) const {
    return of({names.first, names.second});
  }
  std::size_t operator()(const std::tuple<Name, Name, Name>& names) const {
    return of({std::get<0>(names), std::get<1>(names), std::get<2>(names)});
  }
};

// The answer of a record as a T; null where there is none of that type.
template <class T>
const T* as(const querytable::Answer* answer) {
  return answer == nullptr ? nullptr : std::get_if<T>(answer);
}

// 0 for side "One", 1 for "Two"; none for any other side, of which the walk asks nothing.
std::optional<std::size_t> sideIndex(Name side) {
  if (side == "One") return 0;
  if (side == "Two") return 1;
  return std::nullopt;
}

// Where the rules keep the answer of a query: the set-up's listings, an interface's, a side's,
// a transfer's, a participant's variable's or region's.
enum class Slot : std::uint8_t {
  None,
  InterfaceNames,
  ParticipantNames,
  TransferNames,
  ParticipantName,
  RegionNames,
  TargetSide,
  VariableName,
  Expression,
  Mapping,
  ConservativeIntensive,
  Quantity,
  Extensive,
  InputVariables,
};

// The queries whose answers the rules read.
constexpr std::pair<std::string_view, Slot> kReadQueries[] = {
    {"getInterfaceNames", Slot::InterfaceNames},
    {"getParticipantNames", Slot::ParticipantNames},
    {"getTransferNames", Slot::TransferNames},
    {"getParticipantName", Slot::ParticipantName},
    {"getRegionNames", Slot::RegionNames},
    {"getTargetSide", Slot::TargetSide},
    {"getVariableName", Slot::VariableName},
    {"isTransferExpression", Slot::Expression},
    {"getMappingType", Slot::Mapping},
    {"getQuantityType", Slot::Quantity},
    {"isExtensive", Slot::Extensive},
    {"getInputVariableNames", Slot::InputVariables},
    {"isConservativeIntensiveMapping", Slot::ConservativeIntensive}};

// The answers of one side of an interface.
struct SideAnswers {
  const querytable::Answer* participant = nullptr;
  const querytable::Answer* regions = nullptr;
};

struct InterfaceAnswers {
  const querytable::Answer* transfers = nullptr;
  std::array<SideAnswers, 2> sides;
};

// The answers of one data transfer.
struct TransferAnswers {
  const querytable::Answer* targetSide = nullptr;
  std::array<const querytable::Answer*, 2> variables{};  // of side One and side Two
  const querytable::Answer* expression = nullptr;
  const querytable::Answer* mapping = nullptr;
  const querytable::Answer* conservativeIntensive = nullptr;
};

// The answers of one variable of a participant.
struct VariableAnswers {
  const querytable::Answer* quantity = nullptr;
  const querytable::Answer* extensive = nullptr;
};

// The answers of those queries, gathered in one pass over the walk's records and kept by the
// entity they belong to: a rule reads the answers of a transfer, an interface or a variable
// through one look-up of its names. Where the walk asked a query twice with the same
// arguments, the first answer counts.
class Answers {
 public:
  explicit Answers(const querytable::SetupRecords& setup) {
    const std::vector<querytable::Query>& table = querytable::queries();
    std::vector<Slot> slots(table.size(), Slot::None);
    for (const auto& [name, slot] : kReadQueries) {
      for (const querytable::Query* query : querytable::findQueries(name)) {
        slots[static_cast<std::size_t>(query - table.data())] = slot;
      }
    }
    // The records of one entity mostly follow one another: its entry is found once.
    Cached<InterfaceTable> interfaces(_interfaces);
    Cached<TransferTable> transfers(_transfers);
    Cached<VariableTable> variables(_variables);
    for (const querytable::Record& record : setup.records()) {
      if (record.error) _anyFailed = true;
      if (!record.answer) continue;
      const Slot slot = slots[static_cast<std::size_t>(record.query - table.data())];
      if (slot == Slot::None) continue;
      const querytable::Arguments& arguments = record.arguments;
      const querytable::Answer* answer = &*record.answer;
      const auto argument = [&](std::size_t i) {
        return i < arguments.size() ? Name(arguments[i]) : Name();
      };
      const NamePair pair(argument(0), argument(1));
      switch (slot) {
        case Slot::None:
          break;
        case Slot::InterfaceNames:
          keep(_interfaceNames, answer);
          break;
        case Slot::ParticipantNames:
          keep(_participantNames, answer);
          break;
        case Slot::TransferNames:
          keep(interfaces.at(pair.first).transfers, answer);
          break;
        case Slot::ParticipantName:
        case Slot::RegionNames:
          if (const std::optional<std::size_t> side = sideIndex(pair.second)) {
            SideAnswers& answers = interfaces.at(pair.first).sides[*side];
            keep(slot == Slot::ParticipantName ? answers.participant : answers.regions, answer);
          }
          break;
        case Slot::TargetSide:
          keep(transfers.at(pair).targetSide, answer);
          break;
        case Slot::VariableName:
          if (const std::optional<std::size_t> side = sideIndex(argument(2))) {
            keep(transfers.at(pair).variables[*side], answer);
          }
          break;
        case Slot::Expression:
          keep(transfers.at(pair).expression, answer);
          break;
        case Slot::Mapping:
          keep(transfers.at(pair).mapping, answer);
          break;
        case Slot::ConservativeIntensive:
          keep(transfers.at(pair).conservativeIntensive, answer);
          break;
        case Slot::Quantity:
          keep(variables.at(pair).quantity, answer);
          break;
        case Slot::Extensive:
          keep(variables.at(pair).extensive, answer);
          break;
        case Slot::InputVariables:
          keep(_inputs[pair], answer);
          break;
      }
    }
  }

  /// Whether a query of the walk failed.
  bool anyFailed() const { return _anyFailed; }

  const Names* interfaceNames() const { return as<Names>(_interfaceNames); }
  const Names* participantNames() const { return as<Names>(_participantNames); }

  const Names* transferNames(Name interfaceName) const {
    const InterfaceAnswers* answers = find(_interfaces, interfaceName);
    return answers == nullptr ? nullptr : as<Names>(answers->transfers);
  }

  const std::string* participantName(Name interfaceName, Name side) const {
    const SideAnswers* answers = sideOf(interfaceName, side);
    return answers == nullptr ? nullptr : as<std::string>(answers->participant);
  }

  const Names* regionNames(Name interfaceName, Name side) const {
    const SideAnswers* answers = sideOf(interfaceName, side);
    return answers == nullptr ? nullptr : as<Names>(answers->regions);
  }

  // Null for a transfer of which no answer is read.
  const TransferAnswers* transfer(Name interfaceName, Name name) const {
    return find(_transfers, NamePair(interfaceName, name));
  }

  const VariableAnswers* variable(Name participant, Name name) const {
    return find(_variables, NamePair(participant, name));
  }

  const Names* inputVariableNames(Name participant, Name region) const {
    const auto found = _inputs.find(NamePair(participant, region));
    return found == _inputs.end() ? nullptr : as<Names>(found->second);
  }

 private:
  using NamePair = std::pair<Name, Name>;
  using InterfaceTable = std::unordered_map<Name, InterfaceAnswers>;
  using TransferTable = std::unordered_map<NamePair, TransferAnswers, NamesHash>;
  using VariableTable = std::unordered_map<NamePair, VariableAnswers, NamesHash>;

  // The entry of the last key asked for, found again without a look-up.
  template <class Map>
  class Cached {
   public:
    explicit Cached(Map& map) : _map(map) {}

    typename Map::mapped_type& at(const typename Map::key_type& key) {
      if (_entry == nullptr || !(key == _key)) {
        _key = key;
        _entry = &_map[key];
      }
      return *_entry;
    }

   private:
    Map& _map;
    typename Map::key_type _key{};
    typename Map::mapped_type* _entry = nullptr;
  };

  static void keep(const querytable::Answer*& slot, const querytable::Answer* answer) {
    if (slot == nullptr) slot = answer;
  }

  template <class Map, class Key>
  static const typename Map::mapped_type* find(const Map& map, const Key& key) {
    const auto found = map.find(key);
    return found == map.end() ? nullptr : &found->second;
  }

  const SideAnswers* sideOf(Name interfaceName, Name side) const {
    const std::optional<std::size_t> index = sideIndex(side);
    const InterfaceAnswers* answers = find(_interfaces, interfaceName);
    return !index || answers == nullptr ? nullptr : &answers->sides[*index];
  }

  bool _anyFailed = false;
  const querytable::Answer* _interfaceNames = nullptr;
  const querytable::Answer* _participantNames = nullptr;
  InterfaceTable _interfaces;
  TransferTable _transfers;
  VariableTable _variables;
  std::unordered_map<NamePair, const querytable::Answer*, NamesHash> _inputs;
};

class CouplingRules {
 public:
  CouplingRules(const querytable::SetupRecords& setup, bool judgeAbsences)
      : _answers(setup), _judgeAbsences(judgeAbsences) {}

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
  bool everyQueryAnswered() const { return !_answers.anyFailed(); }

  std::optional<QuantityType> quantityOf(Name participant, Name variable) const {
    const VariableAnswers* answers = _answers.variable(participant, variable);
    const auto* quantity = answers == nullptr ? nullptr : as<Enumeration>(answers->quantity);
    if (quantity == nullptr) return std::nullopt;
    return static_cast<QuantityType>(quantity->value);
  }

  std::optional<SideVariable> sideVariable(Name interfaceName, const TransferAnswers& transfer,
                                           Name side, const char* member) const {
    const auto* participant = _answers.participantName(interfaceName, side);
    const std::optional<std::size_t> index = sideIndex(side);
    const auto* name = index ? as<std::string>(transfer.variables[*index]) : nullptr;
    if (participant == nullptr || name == nullptr) return std::nullopt;
    const VariableAnswers* variable = _answers.variable(*participant, *name);
    const bool* extensive = variable == nullptr ? nullptr : as<bool>(variable->extensive);
    return SideVariable{*participant, *name, quantityOf(*participant, *name),
                        extensive != nullptr && *extensive, member};
  }

  void gatherTransfers() {
    const Names* interfaces = _answers.interfaceNames();
    if (interfaces == nullptr) return;
    for (const std::string& interfaceName : *interfaces) {
      const Names* transfers = _answers.transferNames(interfaceName);
      if (transfers == nullptr) continue;
      for (const std::string& name : *transfers) {
        const TransferAnswers* answers = _answers.transfer(interfaceName, name);
        if (answers == nullptr) continue;
        const auto* side = as<Enumeration>(answers->targetSide);
        if (side == nullptr || (side->name != "One" && side->name != "Two")) continue;
        std::optional<SideVariable> target =
            sideVariable(interfaceName, *answers, side->name, "TargetVariable");
        const Names* regions = _answers.regionNames(interfaceName, side->name);
        if (!target || regions == nullptr) continue;
        const bool* expression = as<bool>(answers->expression);
        std::optional<SideVariable> source;
        if (expression == nullptr || !*expression) {
          source = sideVariable(interfaceName, *answers, otherSide(side->name), "SourceVariable");
        }
        _transfers.push_back({interfaceName, name, source, *target, regions, answers});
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
      const Names* inputs = _answers.inputVariableNames(transfer.target.participant, region);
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
    const auto* mapping = as<Enumeration>(transfer.answers->mapping);
    const std::optional<QuantityType> quantity = transfer.target.quantity;
    if (mapping == nullptr || !quantity || *quantity == QuantityType::Unspecified) return;
    const bool extensive = transfer.target.extensive || isExtensiveQuantity(*quantity);
    // The texts are made for a finding only: most transfers map as they should.
    const auto key = [&] { return transfer.key("MappingType"); };
    const auto what = [&] {
      return quoted(transfer.target.name) + " (" + quantityName(*quantity) + ")";
    };
    if (extensive && mapping->name == "ProfilePreserving") {
      Diagnostic* diagnostic =
          warn(Rule::MappingForQuantity, key(),
               "transfer " + quoted(transfer.name) + " maps " + what() +
                   ", an extensive quantity, profile-preserving: its total over the interface "
                   "is not kept",
               "conservative mapping keeps the total of a force or a heat rate; profile-"
               "preserving mapping keeps the values at each place");
      if (diagnostic != nullptr) diagnostic->suggestion = "Conservative";
      return;
    }
    const bool* intensiveMapping = as<bool>(transfer.answers->conservativeIntensive);
    if (!extensive && mapping->name == "Conservative" && intensiveMapping != nullptr &&
        !*intensiveMapping) {
      Diagnostic* diagnostic =
          warn(Rule::MappingForQuantity, key(),
               "transfer " + quoted(transfer.name) + " maps " + what() +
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
    std::unordered_map<std::tuple<Name, Name, Name>, const Transfer*, NamesHash> writers;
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
    const Names* interfaces = _answers.interfaceNames();
    if (interfaces == nullptr) return targets;
    for (const std::string& interfaceName : *interfaces) {
      const Names* listed = _answers.transferNames(interfaceName);
      for (const std::string& name :
           childDirectories(kInterfaceRoot + interfaceName + "/DataTransfer")) {
        if (listed != nullptr && contains(*listed, name)) continue;
        const std::string key = transferKey(interfaceName, name);
        const std::string* side = storedValue<std::string>(key + "/TargetSide");
        const std::string* variable = storedValue<std::string>(key + "/TargetVariable");
        if (side == nullptr || variable == nullptr) continue;
        const auto* participant = _answers.participantName(interfaceName, *side);
        const Names* regions = _answers.regionNames(interfaceName, *side);
        if (participant == nullptr || regions == nullptr) continue;
        for (const std::string& region : *regions) targets.emplace(*participant, region, *variable);
      }
    }
    return targets;
  }

  void checkUnfedInputs() {
    std::set<std::pair<Name, Name>> coupledRegions;
    const Names* interfaces = _answers.interfaceNames();
    if (interfaces == nullptr) return;
    for (const std::string& interfaceName : *interfaces) {
      for (const char* side : kSides) {
        const auto* participant = _answers.participantName(interfaceName, side);
        const Names* regions = _answers.regionNames(interfaceName, side);
        if (participant == nullptr || regions == nullptr) continue;
        for (const std::string& region : *regions) coupledRegions.emplace(*participant, region);
      }
    }
    // A transfer into a variable that is not declared is an error of its own; which input it
    // meant to feed is not known, so its regions' inputs are not judged.
    const std::set<std::tuple<std::string, std::string, std::string>> switchedOff =
        switchedOffTargets();
    // Looked up, never listed: in no order.
    std::unordered_set<std::tuple<Name, Name, Name>, NamesHash> fed;
    for (const auto& [participant, region, variable] : switchedOff) {
      fed.emplace(participant, region, variable);
    }
    std::unordered_set<std::pair<Name, Name>, NamesHash> unknownTargets;
    for (const Transfer& transfer : _transfers) {
      for (const std::string& region : *transfer.targetRegions) {
        fed.emplace(transfer.target.participant, region, transfer.target.name);
        if (!transfer.target.quantity) unknownTargets.emplace(transfer.target.participant, region);
      }
    }
    for (const auto& [participant, region] : coupledRegions) {
      const Names* inputs = _answers.inputVariableNames(participant, region);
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
    const Names* interfaces = _answers.interfaceNames();
    if (interfaces == nullptr) return;
    for (const std::string& interfaceName : *interfaces) {
      const auto* one = _answers.participantName(interfaceName, "One");
      const auto* two = _answers.participantName(interfaceName, "Two");
      if (one != nullptr && two != nullptr && *one == *two) {
        warn(Rule::SameParticipantSides, kInterfaceRoot + interfaceName + "/SideTwoParticipant",
             "both sides of interface " + quoted(interfaceName) + " name participant " +
                 quoted(*one),
             "an interface couples two participants, one on each side");
      }
    }
  }

  void checkUncoupledParticipants() {
    const Names* interfaces = _answers.interfaceNames();
    const Names* participants = _answers.participantNames();
    if (interfaces == nullptr || participants == nullptr) return;
    std::set<Name> coupled;
    for (const std::string& interfaceName : *interfaces) {
      for (const char* side : kSides) {
        const auto* name = _answers.participantName(interfaceName, side);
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
