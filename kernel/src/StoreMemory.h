#pragma once
// Memory for the items and index entries of the settings tree.

#include <cstddef>
#include <vector>

namespace vorn::kernel {

/// Blocks in size classes of 8 bytes, carved from large chunks and reused once released:
/// a tree of a million small items costs no allocator header per item, and a rebuilt tree
/// reuses the blocks of the one it replaced. Used by writers only, one at a time.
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
  /// Returns every chunk to the system. REQUIRES: every block has been released.
  void reset();

 private:
  static constexpr std::size_t kGranule = 8;
  static constexpr std::size_t kLargestPooled = 1024;
  static constexpr std::size_t kChunkSize = std::size_t{256} * 1024;

  struct FreeBlock {
    FreeBlock* next;
  };

  FreeBlock* _free[kLargestPooled / kGranule + 1] = {};
  std::vector<char*> _chunks;
  char* _next = nullptr;
  char* _end = nullptr;
};

/// The memory of every node of the tree, which lives as long as the process.
StoreMemory& storeMemory();

}  // namespace vorn::kernel
