#include "diagnostics/SettingPlaces.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "cosim/SettingsCatalogue.h"
#include "query-table/QueryTable.h"

namespace cosim::diagnostics {

namespace {

// The placeholder of the catalogue's patterns that an argument of "kind" fills.
std::string_view placeholderOf(querytable::ArgumentKind kind) {
  switch (kind) {
    case querytable::ArgumentKind::Participant:
      return "{participant}";
    case querytable::ArgumentKind::Region:
      return "{region}";
    case querytable::ArgumentKind::Variable:
      return "{variable}";
    case querytable::ArgumentKind::Interface:
      return "{interface}";
    case querytable::ArgumentKind::Side:
      return "{Side}";
    case querytable::ArgumentKind::Transfer:
      return "{transfer}";
    case querytable::ArgumentKind::Instancing:
      return "{instancing}";
    case querytable::ArgumentKind::MappingControl:
    case querytable::ArgumentKind::ParticipantType:
      return {};
  }
  return {};
}

// "pattern" with each placeholder replaced by its argument; empty when one stays unfilled.
std::string filledPattern(std::string_view pattern, const querytable::Record& record) {
  std::string path(pattern);
  const std::vector<querytable::ArgumentKind>& kinds = record.query->arguments;
  for (std::size_t i = 0; i < kinds.size() && i < record.arguments.size(); ++i) {
    const std::string_view placeholder = placeholderOf(kinds[i]);
    if (placeholder.empty()) continue;
    for (std::size_t at = path.find(placeholder); at != std::string::npos;
         at = path.find(placeholder, at + record.arguments[i].size())) {
      path.replace(at, placeholder.size(), record.arguments[i]);
    }
  }
  return path.find('{') == std::string::npos ? path : std::string();
}

}  // namespace

const std::vector<const settings::SettingKey*>& keysReadBy(std::string_view name) {
  static const auto byQuery = [] {
    std::unordered_map<std::string_view, std::vector<const settings::SettingKey*>> keys;
    for (const settings::SettingKey& key : settings::settingKeys()) {
      for (const std::string_view query : key.queries) keys[query].push_back(&key);
    }
    return keys;
  }();
  static const std::vector<const settings::SettingKey*> kNone;
  const auto found = byQuery.find(name);
  return found == byQuery.end() ? kNone : found->second;
}

std::vector<std::string> settingPathsOf(const querytable::Record& record) {
  std::vector<std::string> paths;
  for (const settings::SettingKey* key : keysReadBy(record.query->name)) {
    std::string path = filledPattern(key->pattern, record);
    if (!path.empty() && std::find(paths.begin(), paths.end(), path) == paths.end()) {
      paths.push_back(std::move(path));
    }
  }
  return paths;
}

std::string placeOf(const vorn::SourceMap& source, const std::string& key) {
  const vorn::SourceEntry* entry = source.find(key);
  if (entry == nullptr) return {};
  const vorn::SourcePosition position = source.position(entry->name.offset);
  return source.sourceName() + ":" + std::to_string(position.line) + ":" +
         std::to_string(position.column);
}

std::string writtenValue(const vorn::SourceMap& source, const std::string& key) {
  const vorn::SourceEntry* entry = source.find(key);
  if (entry == nullptr) return {};
  return source.text().substr(entry->value.offset, entry->value.length);
}

}  // namespace cosim::diagnostics
