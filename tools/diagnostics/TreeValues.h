#pragma once
// The stored values of the current tree as check reads them on its own, without a query:
// whatever is absent, of another type or reached through a link reads as nothing.

#include <cstring>
#include <string>
#include <vector>

#include "vorn/Database.h"

namespace cosim::diagnostics {

/// The store's name of each stored type: "int", "double", "string", "bool", "vector<string>".
inline const char* storedTypeName(const int*) { return "int"; }
inline const char* storedTypeName(const double*) { return "double"; }
inline const char* storedTypeName(const std::string*) { return "string"; }
inline const char* storedTypeName(const bool*) { return "bool"; }
inline const char* storedTypeName(const std::vector<std::string>*) { return "vector<string>"; }

/// The value of type T stored at the absolute "key", or null.
template <class T>
const T* storedValue(const std::string& key) {
  const Database::GenericData* item = Database().item(key);
  if (item == nullptr ||
      std::strcmp(item->type(), storedTypeName(static_cast<const T*>(nullptr))) != 0) {
    return nullptr;
  }
  return &static_cast<const Database::Data<T>*>(item)->value();
}

/// The names of the directories directly under "path", in ascending byte order; none when
/// "path" is no directory.
std::vector<std::string> childDirectories(const std::string& path);

/// Where a key of the tree is written in the file: "key" with each link on its way, and at
/// its end, replaced by the key that the link leads to; "links" holds the keys of those links
/// as they are written, outermost first. A key without links on its way is its own place.
struct WrittenKey {
  std::string key;
  std::vector<std::string> links;
};
WrittenKey writtenKeyOf(const std::string& key);

/// The last name of "key"; the key without it ("" for a key directly under the root).
std::string nameOf(const std::string& key);
std::string parentOf(const std::string& key);

}  // namespace cosim::diagnostics
