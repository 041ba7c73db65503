/*
 * Works out which declared names a settings member may take, from the member's place in the tree.
 * referenceOf matches the object path against known patterns and, where the answer depends on a
 * participant or a transfer's target side, reads that from the document. It returns a
 * slash-separated key, which declaredNames splits again to list the members found there. Neither
 * step checks that a participant named in the document is declared; an undeclared one leads to an
 * empty list.
 */
#include "lsp/SettingReferences.h"

#include <algorithm>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string_view>

namespace cosim::lsp {

namespace {

const std::string kParticipants = "/Settings/CouplingParticipant";

// The value at the object path "levels" of "document", or null.
const nlohmann::ordered_json* valueAt(const nlohmann::ordered_json& document,
                                      const std::vector<std::string>& levels) {
  // The result points into "document", so it holds only while the document lives unchanged. With
  // no levels it is the document itself.
  const nlohmann::ordered_json* value = &document;
  for (const std::string& level : levels) {
    if (!value->is_object()) return nullptr;
    const auto found = value->find(level);
    if (found == value->end()) return nullptr;
    value = &*found;
  }
  return value;
}

// Null both when the path is missing and when the value there is not a string, so callers treat
// the two alike.
const std::string* stringAt(const nlohmann::ordered_json& document,
                            const std::vector<std::string>& levels) {
  const nlohmann::ordered_json* value = valueAt(document, levels);
  return value != nullptr && value->is_string() ? value->get_ptr<const std::string*>() : nullptr;
}

// "SideOneRegions" gives "One" and "Regions".
bool splitSideMember(const std::string& member, std::string& side, std::string& rest) {
  for (const char* name : {"One", "Two"}) {
    const std::string prefix = std::string("Side") + name;
    if (member.compare(0, prefix.size(), prefix) == 0) {
      side = name;
      // Can be empty, for a member that is just "SideOne"; the outputs stay untouched when no
      // prefix matches.
      rest = member.substr(prefix.size());
      return true;
    }
  }
  return false;
}

bool isPath(const std::vector<std::string>& path, std::initializer_list<const char*> fixed) {
  // "fixed" gives the levels, "*" for a name the file chooses.
  if (path.size() != fixed.size()) return false;
  // The sizes are equal from here on, so path[i] stays in range for each level of "fixed".
  std::size_t i = 0;
  for (const char* level : fixed) {
    if (std::string_view(level) != "*" && path[i] != level) return false;
    ++i;
  }
  return true;
}

// Goes from a side to its participant and then to that participant's variables. If
// "SideOneParticipant" is "Solver", side "One" gives
// "/Settings/CouplingParticipant/Solver/Variable".
std::optional<ReferenceTarget> variablesOfSide(const nlohmann::ordered_json& document,
                                               const std::string& interface,
                                               const std::string& side) {
  const std::string* participant = stringAt(
      document, {"Settings", "CouplingInterface", interface, "Side" + side + "Participant"});
  if (participant == nullptr) return std::nullopt;
  return ReferenceTarget{"variable", kParticipants + "/" + *participant + "/Variable"};
}

}  // namespace

std::optional<ReferenceTarget> referenceOf(const nlohmann::ordered_json& document,
                                           const std::vector<std::string>& objectPath,
                                           const std::string& member) {
  std::string side;
  std::string rest;
  if (isPath(objectPath, {"Settings", "CouplingInterface", "*"}) &&
      splitSideMember(member, side, rest)) {
    if (rest == "Participant") return ReferenceTarget{"participant", kParticipants};
    if (rest == "ReferenceFrame") {
      return ReferenceTarget{"reference frame", "/Settings/Library/ReferenceFrame"};
    }
    if (rest == "Instancing") return ReferenceTarget{"instancing", "/Settings/Library/Instancing"};
    // Regions belong to a participant, so the member beside this one that names the side's
    // participant decides the collection; without it there is nothing to offer.
    if (rest == "Regions") {
      const std::string* participant =
          stringAt(document,
                   {"Settings", "CouplingInterface", objectPath[2], "Side" + side + "Participant"});
      if (participant == nullptr) return std::nullopt;
      return ReferenceTarget{"region", kParticipants + "/" + *participant + "/Region"};
    }
    return std::nullopt;
  }
  if (isPath(objectPath, {"Settings", "CouplingInterface", "*", "DataTransfer", "*"}) &&
      (member == "SourceVariable" || member == "TargetVariable")) {
    const std::string* target = stringAt(document, {"Settings", "CouplingInterface", objectPath[2],
                                                    "DataTransfer", objectPath[4], "TargetSide"});
    // Only the exact texts "One" and "Two" tell the sides apart; with anything else the source
    // side cannot be derived either.
    if (target == nullptr || (*target != "One" && *target != "Two")) return std::nullopt;
    const std::string other = *target == "One" ? "Two" : "One";
    // The target variable belongs to the target side and the source variable to the opposite one.
    // With TargetSide "Two", SourceVariable is looked up among the variables of side One's
    // participant.
    return variablesOfSide(document, objectPath[2], member == "TargetVariable" ? *target : other);
  }
  if (isPath(objectPath, {"Settings", "CouplingParticipant", "*", "Region", "*"}) &&
      member == "InputVariables") {
    // The participant's name is already a level of the path, so the document is not consulted.
    return ReferenceTarget{"variable", kParticipants + "/" + objectPath[2] + "/Variable"};
  }
  return std::nullopt;
}

std::vector<std::string> declaredNames(const nlohmann::ordered_json& document,
                                       const std::string& key) {
  std::vector<std::string> levels;
  // Starts at 1 to pass the leading slash. "/Settings/Library" has 17 characters: the first level
  // ends at the slash at 9, the second at 17, and start becomes 18, which ends the loop. An empty
  // key gives no levels and so the document's root.
  for (std::size_t start = 1; start <= key.size();) {
    const std::size_t slash = std::min(key.find('/', start), key.size());
    levels.push_back(key.substr(start, slash - start));
    start = slash + 1;
  }
  std::vector<std::string> names;
  const nlohmann::ordered_json* collection = valueAt(document, levels);
  if (collection == nullptr || !collection->is_object()) return names;
  for (const auto& item : collection->items()) names.push_back(item.key());
  return names;
}

}  // namespace cosim::lsp
