/*
 * Works out the JSON text that a fix writes at a settings key, reading the settings tree so that
 * names and types agree with what it declares. exampleFor goes from the most specific source to
 * the least: a string the tree implies, a declared name, then the catalogue's default, example and
 * accepted strings, and last a neutral value by kind. impliedSettingString is also open to callers
 * and gives the raw string, where exampleFor gives it quoted. An empty result from exampleFor
 * means that no value fits.
 */
#include "diagnostics/FileExamples.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "diagnostics/TreeValues.h"
#include "nlohmann/json.hpp"
#include "query-table/QueryTable.h"
#include "query-table/SetupWalk.h"

namespace cosim::diagnostics {

namespace {

using Names = std::vector<std::string>;
using settings::ValueKind;

constexpr char kAnalysisTypeKey[] = "/Settings/AnalysisType";

bool isAnalysisType(const std::string& text) { return text == "Steady" || text == "Transient"; }

// Quotes and escapes a raw string as JSON. The library throws on text that is not valid UTF-8.
std::string jsonText(const std::string& text) { return nlohmann::json(text).dump(); }

std::string firstAsList(const Names& names) {
  return names.empty() ? "" : "[" + jsonText(names.front()) + "]";
}

bool endsWith(const std::string& text, const std::string& suffix) {
  return text.size() >= suffix.size() &&
         text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// The participant that side "side" ("One", "Two") of the interface at "interfaceKey" names,
// where the tree declares it; empty otherwise.
std::string sideParticipant(const std::string& interfaceKey, const std::string& side) {
  const std::string* name = storedValue<std::string>(interfaceKey + "/Side" + side + "Participant");
  if (name == nullptr) return "";
  // A stored name counts only if a participant of that name is declared, so a misspelt one yields
  // no regions or variables.
  for (const std::string& declared : childDirectories("/Settings/CouplingParticipant")) {
    if (declared == *name) return declared;
  }
  return "";
}

Names variablesOf(const std::string& participant) {
  return participant.empty() ? Names{} : querytable::participantVariableNames(participant);
}

std::string otherSide(const std::string& side) { return side == "One" ? "Two" : "One"; }

// The side ("One", "Two") of a transfer at "transferKey" whose participant alone declares
// the target variable, or empty when neither or both do.
std::string impliedTargetSide(const std::string& interfaceKey, const std::string& transferKey) {
  const std::string* variable = storedValue<std::string>(transferKey + "/TargetVariable");
  if (variable == nullptr) return "";
  std::string implied;
  for (const char* side : {"One", "Two"}) {
    const Names declared = variablesOf(sideParticipant(interfaceKey, side));
    if (std::find(declared.begin(), declared.end(), *variable) == declared.end()) continue;
    // A second match means that both sides declare the variable, which settles nothing: with Force
    // on both, "One" is kept first and given up here.
    if (!implied.empty()) return "";
    implied = side;
  }
  return implied;
}

// A name the tree declares for a key that names an entity; "" when the key names none, and
// nothing when no name fits ("handled" tells them apart).
std::string declaredName(const std::string& key, bool& handled) {
  handled = true;
  const std::string name = nameOf(key);
  const std::string parent = parentOf(key);
  if (name == "DisplayName") return jsonText(nameOf(parent));
  const bool sideKey =
      name.rfind("Side", 0) == 0 && parentOf(parent) == "/Settings/CouplingInterface";
  if (sideKey && endsWith(name, "Participant")) {
    // 4 and 11 are the lengths of "Side" and "Participant": SideOneParticipant has 18 characters,
    // which leaves 3, "One".
    const std::string side = name.substr(4, name.size() - 4 - 11);
    const std::string other = sideParticipant(parent, otherSide(side));
    const Names participants = childDirectories("/Settings/CouplingParticipant");
    // Takes the first participant that the other side does not name, so that the interface joins
    // two different ones; a lone participant is used again below.
    for (const std::string& participant : participants) {
      if (participant != other) return jsonText(participant);
    }
    return participants.empty() ? "" : jsonText(participants.front());
  }
  if (sideKey && endsWith(name, "Regions")) {
    const std::string participant = sideParticipant(parent, name.substr(4, name.size() - 4 - 7));
    if (participant.empty()) return "";
    return firstAsList(childDirectories(querytable::kParticipantRoot + participant + "/Region"));
  }
  if (name == "InputVariables") {
    // The participant's name sits three levels above the key. Without variables an empty list is
    // written, unlike the regions above, where "" says that nothing fits.
    const Names variables = variablesOf(nameOf(parentOf(parentOf(parent))));
    return variables.empty() ? "[]" : firstAsList(variables);
  }
  const std::string interfaceKey = parentOf(parentOf(parent));
  if (name == "TargetSide") return jsonText("Two");
  if (name == "TargetVariable" || name == "SourceVariable") {
    const std::string* target = storedValue<std::string>(parent + "/TargetSide");
    if (target == nullptr || (*target != "One" && *target != "Two")) return "";
    // The source is the side opposite the target: with TargetSide "Two", SourceVariable gets the
    // first variable of side One's participant.
    const std::string side = name == "TargetVariable" ? *target : otherSide(*target);
    const Names variables = variablesOf(sideParticipant(interfaceKey, side));
    return variables.empty() ? "" : jsonText(variables.front());
  }
  handled = false;
  return "";
}

// The analysis type that every participant runs, when they agree on a valid one.
std::optional<std::string> participantsAnalysisType() {
  std::optional<std::string> common;
  for (const std::string& participant : childDirectories("/Settings/CouplingParticipant")) {
    const std::string* own = storedValue<std::string>(querytable::kParticipantRoot + participant +
                                                      "/ParticipantAnalysisType");
    // One missing, invalid or differing type ends the search with nothing, as Steady followed by
    // Transient does. Without participants the result is empty too.
    if (own == nullptr || !isAnalysisType(*own) || (common && *common != *own)) {
      return std::nullopt;
    }
    common = *own;
  }
  return common;
}

}  // namespace

std::optional<std::string> impliedSettingString(const std::string& key) {
  const std::string name = nameOf(key);
  const std::string parent = parentOf(key);
  if (name == "TargetSide") {
    const std::string implied = impliedTargetSide(parentOf(parentOf(parent)), parent);
    if (!implied.empty()) return implied;
  } else if (name == "ParticipantAnalysisType" &&
             parentOf(parent) == "/Settings/CouplingParticipant") {
    const std::string* analysis = storedValue<std::string>(kAnalysisTypeKey);
    if (analysis != nullptr && isAnalysisType(*analysis)) return *analysis;
  }
  return std::nullopt;
}

std::string exampleFor(const std::string& key, const settings::SettingKey& known) {
  std::optional<std::string> implied = impliedSettingString(key);
  // impliedSettingString has no case for this key, so nothing is overwritten. The two look
  // opposite ways: a participant takes the analysis's type, the analysis the type its participants
  // share.
  if (key == kAnalysisTypeKey) implied = participantsAnalysisType();
  if (implied) return jsonText(*implied);
  bool handled = false;
  std::string named = declaredName(key, handled);
  // A handled key stops here even with "", since a default from the catalogue could name something
  // the tree does not declare.
  if (handled) return named;
  if (!known.defaultValue.empty()) return std::string(known.defaultValue);
  // The catalogue's example is a value a real set-up holds (the one "new" writes), so a fix
  // that inserts it gives no new finding: a neutral 1.0 is no convergence target.
  if (!known.example.empty()) return std::string(known.example);
  // Accepted strings are held raw and get their quotes here, while the default and the example are
  // returned as the JSON text they already are.
  if (!known.accepted.empty()) return jsonText(std::string(known.accepted.front()));
  switch (known.kind) {
    case ValueKind::Bool:
      return "false";
    case ValueKind::Int:
      return "1";
    case ValueKind::Double:
      return "1.0";
    case ValueKind::StringList:
      return "[]";
    case ValueKind::Listing:
      return "{}";
    case ValueKind::String:
    case ValueKind::Presence:
      break;
  }
  return "";
}

}  // namespace cosim::diagnostics
