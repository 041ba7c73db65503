/*
 * Explains an answer by trying causes in a fixed order: an override first, then a failed query,
 * then a default, then the written settings. CauseFinder does the work and keeps one cause, one
 * path list and one finder that successive calls share; causeOf wraps it for a single record. A
 * failed query yields no cause, while an answer with no place to show still yields a Set cause
 * with empty text.
 */
#include "diagnostics/AnswerCauses.h"

#include <string>
#include <string_view>
#include <vector>

#include "cosim/AnswerOverrides.h"
#include "diagnostics/SettingPlaces.h"
#include "diagnostics/Suggestions.h"
#include "diagnostics/TreeValues.h"

namespace cosim::diagnostics {

namespace {

// "text" and then "f.json:9:5, 12:5": the file is named once, as all places are in the one file.
void appendJoined(std::string& text, const std::vector<std::string>& places,
                  const std::string& file) {
  const std::size_t lead = text.size();
  for (const std::string& place : places) {
    const bool later = text.size() > lead;
    // The colon test keeps a longer name that merely starts with the file's name whole. With file
    // "f.json", the place "f.json:12:5" is cut at index 7 and adds "12:5".
    const bool inFile = later && place.size() > file.size() &&
                        place.compare(0, file.size(), file) == 0 && place[file.size()] == ':';
    if (later) text += ", ";
    text.append(place, inFile ? file.size() + 1 : 0, std::string::npos);
  }
}

// Whether "key" only decides an override of "query": the flag of an optimized one-way analysis
// does not give a transfer's relaxation factor where the override does not hold.
bool decidesAnOverrideOf(const std::string& key, std::string_view query) {
  for (const settings::AnswerOverride& override : settings::answerOverrides()) {
    if (override.when.key == key && settings::overriddenQuery(override, query) != nullptr) {
      return true;
    }
  }
  return false;
}

// Needs a record whose overriddenBy is set. The deciding key's place goes into places even for a
// query not asked, whose text leaves it out.
AnswerCause overridden(const querytable::Record& record, vorn::SourceMap::Finder& places) {
  const settings::AnswerOverride& override = *record.overriddenBy;
  AnswerCause cause{record.asked() ? CauseKind::Overridden : CauseKind::NotAsked, "", {}};
  const std::string key(override.shownAt);
  std::string place;
  if (!key.empty()) appendPlace(places, key, place);
  if (!place.empty()) cause.places.push_back(place);
  if (cause.kind == CauseKind::NotAsked) {
    cause.text = "not asked: " + std::string(override.brief);
  } else if (place.empty()) {
    cause.text = "overridden: " + std::string(override.reason);
  } else {
    cause.text = "overridden by " + quoted(nameOf(key)) + " at " + place + ": " +
                 std::string(override.reason);
  }
  return cause;
}

}  // namespace

std::string_view causeKindName(CauseKind kind) {
  switch (kind) {
    case CauseKind::Set:
      return "set";
    case CauseKind::Default:
      return "default";
    case CauseKind::Overridden:
      return "overridden";
    case CauseKind::NotAsked:
      return "not asked";
  }
  return "set";
}

std::optional<AnswerCause> causeOf(const querytable::Record& record,
                                   const vorn::SourceMap& source) {
  CauseFinder causes(source);
  const AnswerCause* cause = causes.of(record);
  if (cause == nullptr) return std::nullopt;
  // Copied out, because the pointer leads into the local finder, which ends with this call.
  return *cause;
}

const AnswerCause* CauseFinder::of(const querytable::Record& record) {
  // Tested before the answer, so that a record without one still gets its cause when an override
  // took the query out.
  if (record.overriddenBy != nullptr) {
    _cause = overridden(record, _places);
    return &_cause;
  }
  if (!record.answer) return nullptr;
  if (record.isDefault) {
    const std::string key = record.query->defaultRule.key(record.arguments);
    _cause = {CauseKind::Default, "default: " + quoted(nameOf(key)) + " is absent", {}};
    return &_cause;
  }
  // Written over the last cause: its strings keep their room.
  _cause.kind = CauseKind::Set;
  _cause.text.clear();
  std::size_t placed = 0;
  settingPathsOf(record, _paths);
  for (const std::string& key : _paths) {
    if (decidesAnOverrideOf(key, record.query->name)) continue;
    if (placed == _cause.places.size()) _cause.places.emplace_back();
    std::string& place = _cause.places[placed];
    place.clear();
    // A key without a place leaves the count alone, so the next key reuses the same slot.
    if (appendPlace(_places, key, place)) ++placed;
  }
  // Drops places left from an earlier, longer cause: three before and one now leaves one.
  _cause.places.resize(placed);
  if (placed != 0) {
    _cause.text += "set at ";
    appendJoined(_cause.text, _cause.places, _places.map().sourceName());
  }
  return &_cause;
}

}  // namespace cosim::diagnostics
