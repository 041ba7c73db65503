#pragma once
// The store's one read of its index for the settings library's typed lookup: the item that a
// whole key names, and the hash by which the index finds it, so that a key fixed when a reader
// is built is hashed by the compiler. The index's layout stays the store's own. Never
// installed.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "vorn/Database.h"

namespace vorn::kernel {

/// The index's hash of "key", continued from "seed" (the hash of what precedes it): h = h * 31
/// + b over its bytes, each taken as a signed 8-bit number, in unsigned 64-bit arithmetic.
constexpr std::uint64_t keyHash(std::string_view key, std::uint64_t seed = 0) {
  std::uint64_t h = seed;
  for (char c : key) {
    h = h * 31 + static_cast<std::uint64_t>(static_cast<std::int64_t>(static_cast<signed char>(c)));
  }
  return h;
}

/// The item that the index holds under the absolute "key" (a directory under its path without
/// the trailing "/"), or null; "hash" is keyHash(key). Links are not followed: a key that only
/// a link on the way leads to is not in the index.
VORN_KERNEL_EXPORT Database::GenericData* indexedItem(std::string_view key,
                                                      std::uint64_t hash) noexcept;
/// As above, the key hashed here.
VORN_KERNEL_EXPORT Database::GenericData* indexedItem(std::string_view key) noexcept;
/// As above, for the key that the "count" pieces at "pieces" make together, hashed and
/// compared piece by piece: for a key too long to join on the stack.
VORN_KERNEL_EXPORT Database::GenericData* indexedItem(const std::string_view* pieces,
                                                      std::size_t count) noexcept;
/// As above, for "key" relative to "directory": its path (which ends in "/") and "key".
VORN_KERNEL_EXPORT Database::GenericData* indexedItem(const Database::Directory& directory,
                                                      std::string_view key) noexcept;

}  // namespace vorn::kernel
