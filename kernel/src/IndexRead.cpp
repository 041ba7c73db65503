// The reads of the index that the settings library's typed lookup makes.

#include "vorn/kernel/IndexRead.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "vorn/Database.h"
#include "vorn/kernel/StoreDirectory.h"
#include "vorn/kernel/StoreIndex.h"

namespace vorn::kernel {

namespace {

Database::GenericData* itemOf(const Entry* entry) {
  return entry == nullptr ? nullptr : entry->item;
}

}  // namespace

// The whole key goes in as the first piece and nothing as the second, so "hash" has to be that of
// the full key started from 0. A link is returned as the link itself.
Database::GenericData* indexedItem(std::string_view key, std::uint64_t hash) noexcept {
  return itemOf(treeIndex->findEntry(hash, key.data(), key.size(), nullptr, 0));
}

Database::GenericData* indexedItem(std::string_view key) noexcept {
  return indexedItem(key, Index::hash(0, key.data(), key.size()));
}

Database::GenericData* indexedItem(const std::string_view* pieces, std::size_t count) noexcept {
  return itemOf(treeIndex->findEntry(pieces, count));
}

// The directory's path ends in "/", so for "/a/" the key "b/c" finds the item stored as "/a/b/c".
Database::GenericData* indexedItem(const Database::Directory& directory,
                                   std::string_view key) noexcept {
  return treeIndex->lookup(directory.path(), directory.pathHash(), key.data(), key.size());
}

}  // namespace vorn::kernel
