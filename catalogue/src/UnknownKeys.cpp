// The items of the settings tree that no query reads, found by walking the whole tree.

#include <map>
#include <string>
#include <vector>

#include "cosim/SettingsCatalogue.h"
#include "vorn/Database.h"

namespace cosim::settings {

namespace {

constexpr char kDirectoryType[] = "Directory";

void walk(const std::string& directoryPath, std::vector<UnknownKey>& unknown) {
  const Database handle = directoryPath.empty() ? Database() : Database(directoryPath);
  for (const auto& [name, type] : handle.getEntries()) {
    const std::string path = directoryPath + "/" + name;
    if (type == kDirectoryType && isDescribedDirectory(path)) {
      walk(path, unknown);
      continue;
    }
    // A known key is read whatever it holds; what lies below it is its own business.
    if (findSettingKey(path) != nullptr) continue;
    unknown.push_back({path, closestKnownName(path)});
  }
}

}  // namespace

std::vector<UnknownKey> findUnknownKeys() {
  std::vector<UnknownKey> unknown;
  walk("", unknown);
  return unknown;
}

}  // namespace cosim::settings
