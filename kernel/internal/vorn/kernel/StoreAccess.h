#pragma once
// What the settings library and the report walk reach of the store's insides at build time:
// a handle's directory, the stored type names, and the read-ahead of a subtree. Never
// installed.

#include <cstddef>

#include "vorn/Database.h"
#include "vorn/kernel/StoreDirectory.h"

namespace vorn::kernel {

/// A handle's private parts, for the store's own sources and its readers inside the project.
class StoreAccess {
 public:
  /// The directory of "handle"; raises NotFound once it is gone.
  static const Database::Directory* directory(const Database& handle) { return handle.directory(); }
  /// The type name that type() gives for a stored value of type T: always the same text.
  template <class T>
  static const char* storedTypeName() {
    return Database::storedTypeName(static_cast<const T*>(nullptr));
  }
};

/// Starts fetching the items below the directory of "handle" and their places in the index,
/// up to "items" of them, the nearer levels first, so that a reader about to read most of a
/// subtree finds it in the cache: their misses overlap instead of coming one read after the
/// other. A hint: it changes nothing, and links are not followed. Raises NotFound, as every
/// read through it, once the handle's directory is gone.
VORN_KERNEL_EXPORT void prefetchTree(const Database& handle, std::size_t items);

}  // namespace vorn::kernel
