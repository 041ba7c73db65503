#include "diagnostics/TreeValues.h"

#include <algorithm>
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

WrittenKey writtenKeyOf(const std::string& key) {
  // More links than the store follows in a chain: a cycle, which check tells on its own.
  constexpr std::size_t kMostLinks = 33;
  WrittenKey written;
  try {
    for (std::size_t at = 0; at < key.size();) {
      const std::size_t next = std::min(key.find('/', at + 1), key.size());
      written.key.append(key, at, next - at);
      at = next;
      const Database::GenericData* item = Database().item(written.key);
      while (item != nullptr && item->indirection() != nullptr) {
        if (written.links.size() == kMostLinks) return {key, {}};
        written.links.push_back(written.key);
        written.key = *item->indirection();
        item = Database().item(written.key);
      }
      // What the tree lacks is written, if at all, below the last level it has.
      if (item == nullptr) {
        written.key.append(key, at, std::string::npos);
        break;
      }
    }
  } catch (const Database::Exception&) {
    return {key, {}};
  }
  return written;
}

// Without a slash, npos + 1 wraps to 0 and the whole key comes back.
std::string nameOf(const std::string& key) { return key.substr(key.rfind('/') + 1); }

std::string parentOf(const std::string& key) {
  const std::size_t slash = key.rfind('/');
  return slash == 0 || slash == std::string::npos ? "" : key.substr(0, slash);
}

}  // namespace cosim::diagnostics
