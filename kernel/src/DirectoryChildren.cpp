// The child lists of directories, kept in the store's memory beside the nodes they list.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <stdexcept>

#include "StoreMemory.h"
#include "vorn/Database.h"
#include "vorn/kernel/StoreDirectory.h"

namespace {

// Most directories hold a few children: room for four at once saves growing step by step.
constexpr std::size_t kFirstCapacity = 4;

}  // namespace

using Children = Database::Directory::Children;

Children::~Children() {
  if (_entries != nullptr)
    vorn::kernel::storeMemory().release(_entries, _capacity * sizeof(Entry*));
}

void Children::push_back(Entry* child) {
  if (_size == _capacity) moveTo(_capacity == 0 ? kFirstCapacity : std::size_t{_capacity} * 2);
  _entries[_size++] = child;
}

void Children::erase(const Entry* child) {
  Entry** end = _entries + _size;
  Entry** found = std::find(_entries, end, child);
  if (found == end) return;
  std::copy(found + 1, end, found);
  --_size;
}

void Children::replace(const Entry* child, Entry* replacement) {
  std::replace_if(
      _entries, _entries + _size, [child](const Entry* entry) { return entry == child; },
      replacement);
}

void Children::swap(Children& other) noexcept {
  std::swap(_entries, other._entries);
  std::swap(_size, other._size);
  std::swap(_capacity, other._capacity);
}

void Children::abandon() noexcept {
  _entries = nullptr;
  _size = 0;
  _capacity = 0;
}

// Moves the children to a block of room for "capacity"; nothing changes when that fails.
void Children::moveTo(std::size_t capacity) {
  if (capacity > std::numeric_limits<std::uint32_t>::max()) {
    throw std::length_error("settings directory of 2^32 children or more");
  }
  vorn::kernel::StoreMemory& memory = vorn::kernel::storeMemory();
  auto** entries = static_cast<Entry**>(memory.allocate(capacity * sizeof(Entry*)));
  if (_size != 0) std::memcpy(entries, _entries, _size * sizeof(Entry*));
  if (_entries != nullptr) memory.release(_entries, _capacity * sizeof(Entry*));
  _entries = entries;
  _capacity = static_cast<std::uint32_t>(capacity);
}
