#pragma once
// Where in a settings file the settings that a query's answer comes from were written, found
// through the settings catalogue: the keys that the query reads, built level by level from the
// record's names, and followed through the links that the file writes.

#include <string>
#include <string_view>
#include <vector>

#include "cosim/SettingsCatalogue.h"
#include "query-table/SetupWalk.h"
#include "vorn/SourceMap.h"

namespace cosim::diagnostics {

/// The catalogue's keys that the query "name" reads, in the catalogue's order.
const std::vector<const settings::SettingKey*>& keysReadBy(std::string_view name);

/// The full paths of the catalogue's keys that "record"'s query reads, each level that names
/// an entity being the record's name for it, whole; keys that name an entity the query does
/// not take are left out.
std::vector<std::string> settingPathsOf(const querytable::Record& record);
/// As settingPathsOf, into "paths".
void settingPathsOf(const querytable::Record& record, std::vector<std::string>& paths);

/// "file:line:column" of the name of "key" in "source", behind the links that the file writes
/// on its way where it has them, or empty when the file did not write it.
std::string placeOf(const vorn::SourceMap& source, const std::string& key);
/// As placeOf, for keys placed one after another through one finder of the file's members:
/// appends the place to "place", and tells whether the file wrote the key.
bool appendPlace(vorn::SourceMap::Finder& finder, const std::string& key, std::string& place);

/// The value of "key" as the file wrote it, or empty when it did not.
std::string writtenValue(const vorn::SourceMap& source, const std::string& key);

}  // namespace cosim::diagnostics
