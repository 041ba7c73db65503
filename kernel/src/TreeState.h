#pragma once
// What the store's sources share about the tree as a whole.

#include <cstddef>
#include <string>

#include "vorn/Database.h"

namespace vorn::kernel {

/// The root directory, which lives as long as the process.
Database::Directory* rootDirectory();

/// The links alive in the store, the previous tree's during a rebuild included. While there
/// are none, a key that the index lacks names nothing, and no lookup needs to walk.
inline std::size_t liveLinks = 0;

/// A link chain longer than this is refused, as is a cycle.
inline constexpr int kMaxLinkHops = 32;

/// The type name of a directory, and of a link that leads to one in a listing.
inline constexpr char kDirectoryTypeName[] = "Directory";

}  // namespace vorn::kernel

// The links followed for one key: how many so far, and those still being followed, which a
// cycle meets again.
class Database::LinkTrail {
 public:
  // "handle" names the place in messages by its cwd(); a handle still being opened passes
  // null and is named by "key", the path it is opened on.
  LinkTrail(const Database* handle, const std::string& key) : _handle(handle), _key(key) {}

  [[noreturn]] void refuse(const std::string& why) const {
    throw NotFound(_handle == nullptr ? _key : _handle->cwd(), _key + ": " + why);
  }

  int hops = 0;
  int depth = 0;
  const GenericData* following[vorn::kernel::kMaxLinkHops];

 private:
  const Database* _handle;
  const std::string& _key;
};
