#include "diagnostics/TreeValues.h"

#include <string>
#include <vector>

#include "query-table/SetupWalk.h"

namespace cosim::diagnostics {

std::vector<std::string> childDirectories(const std::string& path) {
  const Database::GenericData* item = Database().item(path);
  if (item == nullptr || item->type() != std::string(querytable::kDirectoryType)) return {};
  std::vector<std::string> names;
  for (const auto& [name, typeName] : Database(path).getEntries()) {
    if (typeName == querytable::kDirectoryType) names.push_back(name);
  }
  return names;
}

std::string nameOf(const std::string& key) { return key.substr(key.rfind('/') + 1); }

std::string parentOf(const std::string& key) {
  const std::size_t slash = key.rfind('/');
  return slash == 0 || slash == std::string::npos ? "" : key.substr(0, slash);
}

}  // namespace cosim::diagnostics
