#include "StoreMemory.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "vorn/kernel/StoreIndex.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VORN_KERNEL_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define VORN_KERNEL_ASAN 1
#endif

#if defined(VORN_KERNEL_ASAN)
#include <sanitizer/asan_interface.h>
// A released block is poisoned until it is handed out again, so that the address sanitizer
// still sees a use after free inside the pool.
#define VORN_POISON(block, size) ASAN_POISON_MEMORY_REGION(block, size)
#define VORN_UNPOISON(block, size) ASAN_UNPOISON_MEMORY_REGION(block, size)
#else
#define VORN_POISON(block, size) ((void)(block), (void)(size))
#define VORN_UNPOISON(block, size) ((void)(block), (void)(size))
#endif

namespace vorn::kernel {

namespace {

constexpr std::size_t roundedUp(std::size_t size, std::size_t granule) {
  return (size + granule - 1) / granule * granule;
}

}  // namespace

StoreMemory& storeMemory() {
  static StoreMemory* const memory = new StoreMemory;
  return *memory;
}

StoreMemory::~StoreMemory() { reset(); }

void StoreMemory::reset() {
  for (char* chunk : _chunks) {
    VORN_UNPOISON(chunk, kChunkSize);
    ::operator delete(chunk);
  }
  _chunks.clear();
  _chunks.shrink_to_fit();
  for (void* block : _large) ::operator delete(block);
  _large.clear();
  _large.shrink_to_fit();
  _holdings = nullptr;
  _holdingsKnown = true;
  for (FreeBlock*& free : _free) free = nullptr;
  _next = nullptr;
  _end = nullptr;
  _discarding = false;
}

void StoreMemory::swap(StoreMemory& other) noexcept {
  std::swap(_free, other._free);
  _chunks.swap(other._chunks);
  std::swap(_next, other._next);
  std::swap(_end, other._end);
  std::swap(_discarding, other._discarding);
  _large.swap(other._large);
  std::swap(_holdings, other._holdings);
  std::swap(_holdingsKnown, other._holdingsKnown);
}

void StoreMemory::noteHoldingOutside(Database::GenericData* item) noexcept {
  if (!_holdingsKnown) return;
  if (_holdings == nullptr || _holdings->count == Holdings::kRoom) {
    try {
      auto* more = static_cast<Holdings*>(allocate(sizeof(Holdings)));
      more->next = _holdings;
      more->count = 0;
      _holdings = more;
    } catch (...) {
      // Without room for the note, the tree is destroyed item by item when it goes.
      _holdingsKnown = false;
      return;
    }
  }
  _holdings->items[_holdings->count++] = item;
}

bool StoreMemory::destroyHoldings() {
  if (!_holdingsKnown) return false;
  // The items lie anywhere in the tree's memory: each is fetched a few items ahead, so that
  // the misses overlap.
  constexpr std::size_t kAhead = 8;
  for (Holdings* holdings = _holdings; holdings != nullptr; holdings = holdings->next) {
    for (std::size_t i = 0; i < holdings->count; ++i) {
      if (i + kAhead < holdings->count) {
        Index::fetchSoon(holdings->items[i + kAhead]);
      }
      holdings->items[i]->~GenericData();
    }
  }
  _holdings = nullptr;
  return true;
}

void* StoreMemory::allocate(std::size_t size) {
  const std::size_t rounded = roundedUp(size == 0 ? 1 : size, kGranule);
  // A very long name (a hostile file's) or a long child list gets a block of its own.
  if (rounded > kLargestPooled) {
    _large.reserve(_large.size() + 1);
    void* block = ::operator new(rounded);
    _large.push_back(block);
    return block;
  }
  FreeBlock*& free = _free[rounded / kGranule];
  if (free != nullptr) {
    FreeBlock* block = free;
    free = block->next;
    VORN_UNPOISON(block, rounded);
    return block;
  }
  if (static_cast<std::size_t>(_end - _next) < rounded) {
    _chunks.reserve(_chunks.size() + 1);
    _next = static_cast<char*>(::operator new(kChunkSize));
    _end = _next + kChunkSize;
    _chunks.push_back(_next);
    VORN_POISON(_next, kChunkSize);
  }
  void* block = _next;
  VORN_UNPOISON(block, rounded);
  _next += rounded;
  return block;
}

void StoreMemory::release(void* block, std::size_t size) {
  const std::size_t rounded = roundedUp(size == 0 ? 1 : size, kGranule);
  if (_discarding) return;
  if (rounded > kLargestPooled) {
    const auto found = std::find(_large.begin(), _large.end(), block);
    if (found != _large.end()) _large.erase(found);
    ::operator delete(block);
    return;
  }
  auto* freed = static_cast<FreeBlock*>(block);
  freed->next = _free[rounded / kGranule];
  _free[rounded / kGranule] = freed;
  // The link stays readable for allocate; the rest of the block is off limits.
  VORN_POISON(static_cast<char*>(block) + sizeof(FreeBlock), rounded - sizeof(FreeBlock));
}

}  // namespace vorn::kernel
