#pragma once
// The nodes of the settings tree: an item, its index entry and its key in one block of the
// store's memory. What every writer of the tree makes and destroys.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "StoreMemory.h"
#include "vorn/Database.h"
#include "vorn/kernel/StoreDirectory.h"
#include "vorn/kernel/StoreIndex.h"

namespace vorn::kernel {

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

/// The bytes that a node's block keeps after its key: a directory's path is its key and a
/// "/", kept in its node rather than copied into a string of its own.
template <class T>
constexpr std::size_t keyTail() {
  return std::is_same_v<T, Database::Directory> ? 1 : 0;
}

/// Whether a value holds memory outside its block, which its destructor gives back.
template <class T>
bool holdsOutside(const Database::Data<T>& data) {
  if constexpr (std::is_trivially_destructible_v<T>) {
    return false;
  } else if constexpr (std::is_same_v<T, std::string>) {
    // A short string keeps its characters inside itself.
    const char* characters = data.value().data();
    const auto* self = reinterpret_cast<const char*>(&data.value());
    return characters < self || characters >= self + sizeof(std::string);
  } else {
    return data.value().capacity() != 0;
  }
}
/// A link counts among the live links until it is destroyed.
inline bool holdsOutside(const Database::Link&) { return true; }
/// A directory's path and child list are in the store's pool.
inline bool holdsOutside(const Database::Directory&) { return false; }

/// A new node for the child "name" of "parent", whose index hash is "hash", holding an item of
/// type ItemType made from "arguments" (for a directory: the index hash of its path, which
/// the node provides). The node is in no index and no directory yet.
template <class ItemType, class... Arguments>
Entry* makeNode(const Database::Directory& parent, const char* name, std::size_t nameLength,
                std::uint64_t hash, Arguments&&... arguments) {
  const std::string_view prefix = parent.path();
  const std::uint32_t keyLength = Index::checkedLength(prefix.size() + nameLength);
  const std::size_t size = itemSpace<ItemType>() + sizeof(Entry) + keyLength + keyTail<ItemType>();
  char* block = static_cast<char*>(storeMemory().allocate(size));
  char* key = block + itemSpace<ItemType>() + sizeof(Entry);
  // The key is kept with its length, never NUL-terminated.
  // NOLINTNEXTLINE(bugprone-not-null-terminated-result)
  std::memcpy(key, prefix.data(), prefix.size());
  std::memcpy(key + prefix.size(), name, nameLength);
  ItemType* item;
  try {
    if constexpr (keyTail<ItemType>() != 0) {
      key[keyLength] = '/';
      item = new (block) ItemType(key, keyLength + 1, std::forward<Arguments>(arguments)...);
    } else {
      item = new (block) ItemType(std::forward<Arguments>(arguments)...);
    }
  } catch (...) {
    storeMemory().release(block, size);
    throw;
  }
  if (holdsOutside(*item)) storeMemory().noteHoldingOutside(item);
  return new (block + itemSpace<ItemType>())
      Entry{nullptr, item, static_cast<std::uint32_t>(hash), keyLength};
}

/// The room that a node's block keeps for its item.
inline std::size_t itemRoom(const Entry& entry) {
  return static_cast<std::size_t>(reinterpret_cast<const char*>(&entry) -
                                  reinterpret_cast<const char*>(entry.item));
}

/// Destroys a node's item (a directory its whole subtree) and gives its block back.
inline void destroyNode(Entry* entry) {
  Database::GenericData* item = entry->item;
  const std::size_t tail = item->asDirectory() != nullptr ? keyTail<Database::Directory>() : 0;
  const std::size_t size = itemRoom(*entry) + sizeof(Entry) + entry->keyLength + tail;
  item->~GenericData();
  storeMemory().forgetHoldings();
  storeMemory().release(item, size);
}

/// How a new node goes into the index: at once, or soon, among others added in a row (what
/// the filler does, Index::linkSoon).
enum class Linking { Now, Soon };

/// A new node, as makeNode makes it, added to "index" and to "children", the list of
/// "parent"'s children; when either addition fails, the node is taken out and destroyed.
template <class ItemType, class... Arguments>
Entry* addNode(Linking linking, Index& index, const Database::Directory& parent,
               Database::Directory::Children& children, const char* name, std::size_t nameLength,
               std::uint64_t hash, Arguments&&... arguments) {
  Entry* entry =
      makeNode<ItemType>(parent, name, nameLength, hash, std::forward<Arguments>(arguments)...);
  try {
    if (linking == Linking::Soon) {
      index.linkSoon(entry);
    } else {
      index.link(entry);
    }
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

/// addNode of a new, empty directory: its path is its key and "/", and the hash of that path
/// continues from the entry's.
inline Database::Directory* addDirectoryNode(Linking linking, Index& index,
                                             const Database::Directory& parent,
                                             Database::Directory::Children& children,
                                             const char* name, std::size_t nameLength,
                                             std::uint64_t hash) {
  const auto pathHash = static_cast<std::uint32_t>(Index::hash(hash, "/", 1));
  return static_cast<Database::Directory*>(addNode<Database::Directory>(linking, index, parent,
                                                                        children, name, nameLength,
                                                                        hash, pathHash)
                                               ->item);
}

}  // namespace vorn::kernel
