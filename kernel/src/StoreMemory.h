#pragma once
// Memory for the items and index entries of the settings tree.

#include <cstddef>
#include <vector>

#include "vorn/Database.h"

namespace vorn::kernel {

/// Blocks in size classes of 8 bytes, carved from large chunks and reused once released:
/// a tree of a million small items costs no allocator header per item. Each tree has a pool
/// of its own, so that a tree replaced as a whole gives its chunks back at once, and a new
/// tree is laid out in order in fresh chunks. Used by writers only, one at a time.
class StoreMemory {
 public:
  StoreMemory() = default;
  StoreMemory(const StoreMemory&) = delete;
  StoreMemory& operator=(const StoreMemory&) = delete;
  ~StoreMemory();

  /// A block of at least "size" bytes, aligned to 8 bytes: enough for every object of the
  /// store, whose members are pointers, integers, doubles and standard containers.
  void* allocate(std::size_t size);
  /// Gives back a block that allocate("size") returned.
  void release(void* block, std::size_t size);
  /// Gives back every chunk.
  /// REQUIRES: every block has been released, or discarding() has been called since the
  /// blocks still in use were last touched.
  void reset();
  /// From now until reset, release keeps the blocks: they are all about to go at once.
  void discarding() { _discarding = true; }
  void swap(StoreMemory& other) noexcept;

  /// Notes that "item", in a block of this pool, holds something outside it that its
  /// destructor gives back (memory of its own, the count of live links). When the pool goes
  /// as a whole, only the items noted need destroying; the others go with their blocks.
  void noteHoldingOutside(Database::GenericData* item) noexcept;
  /// Notes that the items noted no longer tell which need destroying: an item of the pool
  /// was destroyed or replaced on its own.
  void forgetHoldings() noexcept { _holdingsKnown = false; }
  /// Destroys every item noted and returns true, or returns false, destroying nothing, once
  /// the notes no longer tell (the tree's items must then be destroyed one by one).
  bool destroyHoldings();

 private:
  static constexpr std::size_t kGranule = 8;
  static constexpr std::size_t kLargestPooled = 1024;
  static constexpr std::size_t kChunkSize = std::size_t{256} * 1024;

  struct FreeBlock {
    FreeBlock* next;
  };
  // The items that hold something outside the pool, noted in blocks of the pool itself.
  struct Holdings {
    static constexpr std::size_t kRoom = 124;
    Holdings* next;
    std::size_t count;
    Database::GenericData* items[kRoom];
  };
  static_assert(sizeof(Holdings) <= kLargestPooled, "a note block is a pooled block");

  FreeBlock* _free[kLargestPooled / kGranule + 1] = {};
  std::vector<char*> _chunks;
  // Blocks too large for the size classes, each from the system.
  std::vector<void*> _large;
  Holdings* _holdings = nullptr;
  bool _holdingsKnown = true;
  char* _next = nullptr;
  char* _end = nullptr;
  bool _discarding = false;
};

/// The memory of every node of the tree, which lives as long as the process.
StoreMemory& storeMemory();

}  // namespace vorn::kernel
