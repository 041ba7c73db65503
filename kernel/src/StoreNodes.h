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
#include <vector>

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

/// A new node, as makeNode makes it, added to "index" and to "children", the list of
/// "parent"'s children; when either addition fails, the node is taken out and destroyed.
template <class ItemType, class... Arguments>
Entry* addNode(Index& index, const Database::Directory& parent, std::vector<Entry*>& children,
               const char* name, std::size_t nameLength, std::uint64_t hash,
               Arguments&&... arguments) {
  Entry* entry =
      makeNode<ItemType>(parent, name, nameLength, hash, std::forward<Arguments>(arguments)...);
  try {
    index.link(entry);
  } catch (...) {
    destroyNode(entry);
    throw;
  }
  try {
    children.push_back(entry);
  } catch (...) {
    index.unlink(entry);
    destroyNode(entry);
    throw;
  }
  return entry;
}

/// addNode of a new, empty directory: its path is the parent's, the name and "/", and the hash
/// of that path continues from the entry's.
inline Database::Directory* addDirectoryNode(Index& index, const Database::Directory& parent,
                                             std::vector<Entry*>& children, const char* name,
                                             std::size_t nameLength, std::uint64_t hash) {
  std::string path;
  path.reserve(parent.path().size() + nameLength + 1);
  path.append(parent.path()).append(name, nameLength).push_back('/');
  const auto pathHash = static_cast<std::uint32_t>(Index::hash(hash, "/", 1));
  return static_cast<Database::Directory*>(addNode<Database::Directory>(index, parent, children,
                                                                        name, nameLength, hash,
                                                                        std::move(path), pathHash)
                                               ->item);
}

}  // namespace vorn::kernel
