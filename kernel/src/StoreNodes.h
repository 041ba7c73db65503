#pragma once
// The nodes of the settings tree: an item, its index entry and its key in one block of the
// store's memory. What every writer of the tree makes and destroys.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <utility>

#include "StoreMemory.h"
#include "vorn/Database.h"

namespace vorn::kernel {

using Index = Database::Table<Database::GenericData>;
using Entry = Index::Entry;

/// A key that a write may use: absolute, not the root, no empty component.
inline bool isWritableKey(std::string_view key) {
  return key.size() > 1 && key.front() == '/' && key.back() != '/' &&
         key.find("//") == std::string_view::npos;
}

/// Room for an item of type T ahead of its entry in a node's block.
template <class T>
constexpr std::size_t itemSpace() {
  return (sizeof(T) + alignof(Entry) - 1) / alignof(Entry) * alignof(Entry);
}

/// A new node for the child "name" of "parent", whose index hash is "hash", holding an item of
/// type ItemType made from "arguments". The node is in no index and no directory yet.
template <class ItemType, class... Arguments>
Entry* makeNode(const Database::Directory& parent, const char* name, std::size_t nameLength,
                std::uint64_t hash, Arguments&&... arguments) {
  const std::string& prefix = parent.path();
  const std::size_t size = itemSpace<ItemType>() + sizeof(Entry) + prefix.size() + nameLength;
  char* block = static_cast<char*>(storeMemory().allocate(size));
  ItemType* item;
  try {
    item = new (block) ItemType(std::forward<Arguments>(arguments)...);
  } catch (...) {
    storeMemory().release(block, size);
    throw;
  }
  auto* entry =
      new (block + itemSpace<ItemType>()) Entry{nullptr, item, static_cast<std::uint32_t>(hash),
                                                Index::checkedLength(prefix.size() + nameLength)};
  char* key = reinterpret_cast<char*>(entry + 1);
  // The key is kept with its length, never NUL-terminated.
  // NOLINTNEXTLINE(bugprone-not-null-terminated-result)
  std::memcpy(key, prefix.data(), prefix.size());
  std::memcpy(key + prefix.size(), name, nameLength);
  return entry;
}

/// The low half of the index hash of the path of a directory whose own index hash is "hash":
/// its key, then "/".
inline std::uint32_t directoryPathHash(std::uint64_t hash) {
  return static_cast<std::uint32_t>(Index::hash(hash, "/", 1));
}

/// The room that a node's block keeps for its item.
inline std::size_t itemRoom(const Entry& entry) {
  return static_cast<std::size_t>(reinterpret_cast<const char*>(&entry) -
                                  reinterpret_cast<const char*>(entry.item));
}

/// Destroys a node's item (a directory its whole subtree) and gives its block back.
inline void destroyNode(Entry* entry) {
  const std::size_t size = itemRoom(*entry) + sizeof(Entry) + entry->keyLength;
  Database::GenericData* item = entry->item;
  item->~GenericData();
  storeMemory().release(item, size);
}

}  // namespace vorn::kernel
