#pragma once
// Where in a settings file the settings that a query's answer comes from were written, found
// through the settings catalogue: the keys that the query reads, with the record's names put
// into their places.

#include <string>
#include <string_view>
#include <vector>

#include "cosim/SettingsCatalogue.h"
#include "query-table/SetupWalk.h"
#include "vorn/SourceMap.h"

namespace cosim::diagnostics {

/// The catalogue's keys that the query "name" reads, in the catalogue's order.
const std::vector<const settings::SettingKey*>& keysReadBy(std::string_view name);

/// The full paths of the catalogue's keys that "record"'s query reads, with its arguments in
/// the placeholders; keys whose placeholders the arguments do not fill are left out.
std::vector<std::string> settingPathsOf(const querytable::Record& record);

/// "file:line:column" of the name of "key" in "source", or empty when the file did not
/// write it.
std::string placeOf(const vorn::SourceMap& source, const std::string& key);

/// The value of "key" as the file wrote it, or empty when it did not.
std::string writtenValue(const vorn::SourceMap& source, const std::string& key);

}  // namespace cosim::diagnostics
