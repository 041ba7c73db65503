#include "diagnostics/SettingPlaces.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <functional>
#include <iterator>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "cosim/SettingsCatalogue.h"
#include "nlohmann/json.hpp"
#include "query-table/QueryTable.h"

namespace cosim::diagnostics {

namespace {

// "key" as "source" writes it: each level that the file writes as a link ({"$link": "/to"})
// replaced by the key it leads to, as the store follows it.
std::string writtenKeyIn(vorn::SourceMap::Finder& finder, const std::string& key) {
  // More links than the store follows in a chain: a cycle, which check tells.
  constexpr int kMostLinks = 33;
  std::string written = key;
  int links = 0;
  for (std::size_t end = written.find('/', 1); links < kMostLinks;
       end = written.find('/', end + 1)) {
    const std::string level = written.substr(0, end);
    if (const vorn::SourceEntry* link = finder.find(level + "/$link")) {
      const nlohmann::json target = nlohmann::json::parse(
          finder.map().text().substr(link->value.offset, link->value.length), nullptr, false);
      if (!target.is_string()) break;
      written = target.get<std::string>() + (end == std::string::npos ? "" : written.substr(end));
      ++links;
      end = 0;
      continue;
    }
    if (end == std::string::npos) break;
  }
  return written;
}

const vorn::SourceEntry* writtenEntry(vorn::SourceMap::Finder& finder, const std::string& key) {
  const vorn::SourceEntry* entry = finder.find(key);
  if (entry != nullptr || !finder.map().writesLinks()) return entry;
  return finder.find(writtenKeyIn(finder, key));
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

namespace {

using KeyFiller = std::function<std::string(const querytable::Arguments&)>;

// The filler of each catalogue key that "query" reads and whose place names only arguments
// that the query takes.
std::vector<KeyFiller> keyFillersOf(const querytable::Query& query) {
  std::vector<KeyFiller> fillers;
  for (const settings::SettingKey* key : keysReadBy(query.name)) {
    try {
      fillers.push_back(querytable::placeFiller(key->pattern, query.arguments, query.name));
    } catch (const std::logic_error&) {
      // the key's place names an argument that this query does not take
    }
  }
  return fillers;
}

// The fillers of every row of the query table, made once: a report places hundreds of
// thousands of answers. Null for a query that is no row of the table.
const std::vector<KeyFiller>* tableFillersOf(const querytable::Query& query) {
  static const auto byQuery = [] {
    std::unordered_map<const querytable::Query*, std::vector<KeyFiller>> fillers;
    for (const querytable::Query& row : querytable::queries()) fillers[&row] = keyFillersOf(row);
    return fillers;
  }();
  const auto found = byQuery.find(&query);
  return found == byQuery.end() ? nullptr : &found->second;
}

}  // namespace

std::vector<std::string> settingPathsOf(const querytable::Record& record) {
  std::vector<std::string> paths;
  settingPathsOf(record, paths);
  return paths;
}

void settingPathsOf(const querytable::Record& record, std::vector<std::string>& paths) {
  paths.clear();
  if (record.arguments.size() < record.query->arguments.size()) return;
  std::vector<KeyFiller> own;
  const std::vector<KeyFiller>* fillers = tableFillersOf(*record.query);
  if (fillers == nullptr) fillers = &(own = keyFillersOf(*record.query));
  for (const KeyFiller& filler : *fillers) {
    std::string path = filler(record.arguments);
    if (std::find(paths.begin(), paths.end(), path) == paths.end())
      paths.push_back(std::move(path));
  }
}

std::string placeOf(const vorn::SourceMap& source, const std::string& key) {
  vorn::SourceMap::Finder finder(source);
  std::string place;
  appendPlace(finder, key, place);
  return place;
}

bool appendPlace(vorn::SourceMap::Finder& finder, const std::string& key, std::string& place) {
  const vorn::SourceEntry* entry = writtenEntry(finder, key);
  if (entry == nullptr) return false;
  const vorn::SourcePosition position = finder.position(entry->name.offset);
  place += finder.map().sourceName();
  for (const std::size_t number : {position.line, position.column}) {
    char digits[std::numeric_limits<std::size_t>::digits10 + 1];
    place += ':';
    const char* end = std::to_chars(std::begin(digits), std::end(digits), number).ptr;
    place.append(digits, static_cast<std::size_t>(end - digits));
  }
  return true;
}

std::string writtenValue(const vorn::SourceMap& source, const std::string& key) {
  vorn::SourceMap::Finder finder(source);
  const vorn::SourceEntry* entry = writtenEntry(finder, key);
  if (entry == nullptr) return {};
  return source.text().substr(entry->value.offset, entry->value.length);
}

}  // namespace cosim::diagnostics
