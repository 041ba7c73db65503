/*
 * Lists the directories under a path of the current tree, and splits keys at their last slash as
 * plain text, without looking them up.
 */
#include "diagnostics/TreeValues.h"

#include <string>
#include <string_view>
#include <vector>

#include "query-table/SetupWalk.h"

namespace cosim::diagnostics {

std::vector<std::string> childDirectories(const std::string& path) {
  const Database::GenericData* item = Database().item(path);
  if (item == nullptr || std::string_view(item->type()) != querytable::kDirectoryType) return {};
  return Database(path).getDirectoryNames();
}

// Without a slash, npos + 1 wraps to 0 and the whole key comes back.
std::string nameOf(const std::string& key) { return key.substr(key.rfind('/') + 1); }

std::string parentOf(const std::string& key) {
  const std::size_t slash = key.rfind('/');
  return slash == 0 || slash == std::string::npos ? "" : key.substr(0, slash);
}

}  // namespace cosim::diagnostics
