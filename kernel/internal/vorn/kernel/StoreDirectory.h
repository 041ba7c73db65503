#pragma once
// A directory of the settings tree, as the store keeps it: its path, its index hash and the
// index entries of its children. The store's own, as the index is;
// never installed.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "vorn/Database.h"
#include "vorn/kernel/StoreIndex.h"

/// A directory of the tree.
class VORN_KERNEL_EXPORT Database::Directory final : public GenericData {
 public:
  /// A directory whose path is the "length" bytes at "path", ending in "/", and has the index
  /// hash "pathHash". The directory does not copy its path: the bytes stay where they are for
  /// as long as the directory lives (a directory's node keeps them after its key).
  Directory(const char* path, std::size_t length, std::uint32_t pathHash);
  ~Directory() override;
  const char* type() const override;
  Directory* asDirectory() override;
  /// The full path, ending in "/" ("/" for the root).
  std::string_view path() const { return {_path, _pathLength}; }
  /// The low half of the index hash of path(), from which the hash of path() + key continues:
  /// the low half of a hash depends on nothing else, and is all that the index uses.
  std::uint64_t pathHash() const { return _pathHash; }

  /// The index entries of a directory's children, in the order they were created, in a block
  /// of the store's own memory: a directory pays no allocator header for them, and a tree
  /// replaced as a whole gives them back with its pool. Used by the store's writers only.
  class Children {
   public:
    using Entry = vorn::kernel::Entry;

    Children() = default;
    Children(const Children&) = delete;
    Children& operator=(const Children&) = delete;
    ~Children();

    Entry* const* begin() const { return _entries; }
    Entry* const* end() const { return _entries + _size; }
    std::size_t size() const { return _size; }
    bool empty() const { return _size == 0; }
    void push_back(Entry* child);
    /// Takes "child" out; the others keep their order.
    void erase(const Entry* child);
    /// Puts "replacement" where "child" stands.
    void replace(const Entry* child, Entry* replacement);
    void swap(Children& other) noexcept;
    /// Forgets the children and their block without giving it back: for a pool that is about
    /// to go as a whole.
    void abandon() noexcept;

   private:
    void moveTo(std::size_t capacity);

    Entry** _entries = nullptr;
    std::uint32_t _size = 0;
    std::uint32_t _capacity = 0;
  };

  /// The index entries of the children, in the order they were created.
  const Children& children() const { return _children; }

 private:
  friend class Database;
  friend class Database::Filler;
  const char* _path;
  std::uint32_t _pathLength;
  std::uint32_t _pathHash;
  // Counts the directories made, so that a handle does not take a later directory in the same
  // memory, at the same path, for its own (unless 2^32 directories were made in between).
  std::uint32_t _serial;
  // The children's index entries, in the order they were created; the directory owns the
  // children's items. Names are the keys' last components.
  Children _children;
};
