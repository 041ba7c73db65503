#pragma once
// What the settings library and the report walk reach of the store's insides at build time:
// a handle's directory and the stored type names. Never
// installed.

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

}  // namespace vorn::kernel
