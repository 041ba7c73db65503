#pragma once
// The global index of the settings tree: every item by its full path, and its hash. The store's
// own: its readers outside the store go through vorn/kernel/IndexRead.h. Never installed.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "vorn/Database.h"
#include "vorn/kernel/IndexRead.h"

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define VORN_KERNEL_HASH_SSE2 1
#endif

namespace vorn::kernel {

/// The global index: every item of the tree by its full path (a directory by its path
/// without the trailing "/"). Chained buckets, a power-of-two count of them, and the hash
/// h = h * 31 + b over the key's bytes taken as signed 8-bit numbers.
template <class Item>
class Table {
 public:
  /// One link of a bucket's chain. The key's characters follow the entry, so that a
  /// lookup compares a key within the block it has just reached.
  struct Entry {
    Entry* next;
    Item* item;
    // The low half of the key's hash: all that the bucket rule uses below 2^32 buckets.
    std::uint32_t hash;
    std::uint32_t keyLength;

    const char* keyData() const { return reinterpret_cast<const char*>(this + 1); }
    std::string key() const { return std::string(keyData(), keyLength); }
  };

  Table() : _heads(kInitialBuckets, nullptr) {}
  /// An empty table with room for about "expected" entries before it grows.
  explicit Table(std::size_t expected) : _heads(bucketsFor(expected), nullptr) {}
  ~Table() { freeOwned(); }
  Table(const Table&) = delete;
  Table& operator=(const Table&) = delete;

  /// The hash of "length" bytes, continued from "seed" (the hash of what precedes them).
  static std::uint64_t hash(std::uint64_t seed, const char* bytes, std::size_t length) {
#if defined(VORN_KERNEL_HASH_SSE2)
    // A short key, such as a name under a handle: plain steps beat gathering a block.
    if (length < 16) return scalarHash(seed, bytes, length);
    // Sixteen bytes a step: h * 31^16 plus the block's bytes weighted by descending powers
    // of 31 is exactly sixteen single steps; the weighted sum is formed in vector lanes.
    std::uint64_t h = seed;
    std::size_t i = 0;
    for (; i + 16 <= length; i += 16) {
      h = h * kPow31[16] + blockSum(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i)));
    }
    const std::size_t rest = length - i;
    if (rest != 0) {
      // The last bytes, right-aligned in a block whose leading lanes are zero, weigh just as
      // the single steps would.
      __m128i tail = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + length - 16));
      const __m128i lane = _mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
      tail = _mm_and_si128(tail, _mm_cmpgt_epi8(lane, _mm_set1_epi8(static_cast<char>(15 - rest))));
      h = h * kPow31[rest] + blockSum(tail);
    }
    return h;
#else
    return scalarHash(seed, bytes, length);
#endif
  }
  static std::uint64_t hash(const std::string& key) { return hash(0, key.data(), key.size()); }
  /// hash(key) worked out where the compiler can: for a key fixed when a reader is built.
  static constexpr std::uint64_t constantHash(std::string_view key) { return keyHash(key); }

  /// The same hash without vector lanes.
  static std::uint64_t scalarHash(std::uint64_t seed, const char* bytes, std::size_t length) {
    std::uint64_t h = seed;
    std::size_t i = 0;
    // Eight bytes a step: h * 31^8 plus the bytes weighted by descending powers of 31
    // gives exactly the value of eight single steps, with a shorter dependency chain.
    for (; i + 8 <= length; i += 8) {
      const char* b = bytes + i;
      h = h * kPow31[8] +
          (byte(b[0]) * kPow31[7] + byte(b[1]) * kPow31[6] + byte(b[2]) * kPow31[5] +
           byte(b[3]) * kPow31[4]) +
          (byte(b[4]) * kPow31[3] + byte(b[5]) * kPow31[2] + byte(b[6]) * kPow31[1] + byte(b[7]));
    }
    for (; i < length; ++i) h = h * 31 + byte(bytes[i]);
    return h;
  }

  /// The item stored under "key", or null.
  Item* lookup(const std::string& key) const {
    const Entry* entry = find(hash(key), key.data(), key.size(), nullptr, 0);
    return entry == nullptr ? nullptr : entry->item;
  }
  /// The item stored under "prefix" + "key", where "prefixHash" is hash(prefix); builds no
  /// temporary string.
  Item* lookup(std::string_view prefix, std::uint64_t prefixHash, const std::string& key) const {
    return lookup(prefix, prefixHash, key.data(), key.size());
  }
  /// The item stored under "prefix" + the "keyLength" bytes at "key".
  Item* lookup(std::string_view prefix, std::uint64_t prefixHash, const char* key,
               std::size_t keyLength) const {
    const Entry* entry =
        find(hash(prefixHash, key, keyLength), prefix.data(), prefix.size(), key, keyLength);
    return entry == nullptr ? nullptr : entry->item;
  }

  /// The entry of "first" + "second", whose hash is "h", or null.
  Entry* findEntry(std::uint64_t h, const char* first, std::size_t firstLength, const char* second,
                   std::size_t secondLength) const {
    return find(h, first, firstLength, second, secondLength);
  }

  /// The entry of the key that the "count" pieces at "pieces" make together, or null, hashed
  /// and compared piece by piece: for a key too long for a reader to join on the stack.
  Entry* findEntry(const std::string_view* pieces, std::size_t count) const {
    std::uint64_t h = 0;
    std::size_t length = 0;
    for (std::size_t i = 0; i < count; ++i) {
      h = hash(h, pieces[i].data(), pieces[i].size());
      length += pieces[i].size();
    }
    auto piecesMatch = [&](const Entry& e) {
      if (e.hash != static_cast<std::uint32_t>(h) || e.keyLength != length) return false;
      const char* key = e.keyData();
      for (std::size_t i = 0; i < count; ++i) {
        if (!same(key, pieces[i].data(), pieces[i].size())) return false;
        key += pieces[i].size();
      }
      return true;
    };
    for (Entry* e = bucket(h); e != nullptr; e = e->next) {
      if (piecesMatch(*e)) return e;
    }
    Entry* const* waiting = waitingWhere(piecesMatch);
    return waiting == nullptr ? nullptr : *waiting;
  }

  /// Starts fetching the bucket of a key whose hash is "h", for a lookup or an addition soon.
  void prefetch(std::uint64_t h) const { fetchSoon(&bucket(h)); }

  /// Starts fetching the first entry of the bucket of "entry", which is in the table, where
  /// that is another: a lookup of "entry"'s key passes it first. Best called once the bucket
  /// has come (after prefetch).
  void prefetchChainTo(const Entry& entry) const {
    const Entry* head = bucket(entry.hash);
    if (head != &entry && head != nullptr) fetchSoon(head);
  }

  /// Starts fetching what a reader of "entry" reads beyond the entry itself: its item, which
  /// comes before it in its node, and the end of its key, which follows it.
  static void prefetchNode(const Entry& entry) {
    fetchSoon(entry.item);
    fetchSoon(entry.keyData() + entry.keyLength - 1);
  }

  /// Asks the processor to start loading the cache line at "address"; never faults.
  static void fetchSoon(const void* address) {
#if (defined(__GNUC__) || defined(__clang__)) && (defined(__x86_64__) || defined(__i386__))
    // Written as the instruction itself: GCC 12 removes a __builtin_prefetch that stands under
    // a test of a pointer just loaded, as dead code.
    __asm__ volatile("prefetcht0 (%0)" : : "r"(address));
#elif defined(__GNUC__) || defined(__clang__)
    __builtin_prefetch(address);
#else
    static_cast<void>(address);
#endif
  }

  /// Stores "item" under "key", replacing the item there. The table keeps the key.
  void insert(const std::string& key, Item* item) {
    const std::uint64_t h = hash(key);
    if (Entry* existing = find(h, key.data(), key.size(), nullptr, 0)) {
      existing->item = item;
      return;
    }
    auto* entry = static_cast<Entry*>(::operator new(sizeof(Entry) + key.size()));
    *entry = Entry{nullptr, item, static_cast<std::uint32_t>(h), checkedLength(key.size())};
    std::memcpy(entry + 1, key.data(), key.size());
    _owned.push_back(entry);
    link(entry);
  }

  /// Makes room for about "expected" entries in all, so that the table need not grow step by
  /// step up to them.
  void reserve(std::size_t expected) { makeRoomFor(expected); }

  /// Whether "item" is in the table under a key whose hash has "hashLow" as its low half.
  /// Compares addresses only: "item" itself is not looked at, and may be gone.
  bool holds(std::uint32_t hashLow, const Item* item) const {
    for (const Entry* e = bucket(hashLow); e != nullptr; e = e->next) {
      if (e->item == item && e->hash == hashLow) return true;
    }
    return waitingWhere([&](const Entry& e) { return e.item == item && e.hash == hashLow; }) !=
           nullptr;
  }

  /// Adds an entry that its owner made, its hash and key filled in. REQUIRES: no entry of
  /// the same key is in the table. The entry stays its owner's.
  void link(Entry* entry) {
    makeRoomFor(_size + 1);
    Entry*& head = bucket(entry->hash);
    entry->next = head;
    head = entry;
    ++_size;
  }

  /// As link, for many entries added in a row, as a loader adds them: an entry may wait among
  /// a few others, whose buckets are then fetched and linked together, so that their cache
  /// misses overlap rather than come one after the other. Every member finds a waiting entry
  /// as it finds any other. Throws, and adds nothing, when the table cannot grow.
  void linkSoon(Entry* entry) {
    if (_waitingCount == kWaitingRoom) linkWaiting();
    prefetch(entry->hash);
    _waiting[_waitingCount++] = entry;
    ++_size;
  }

  /// Links the entries that linkSoon left waiting.
  void linkWaiting() {
    if (_waitingCount == 0) return;
    makeRoomFor(_size);
    for (std::size_t i = 0; i < _waitingCount; ++i) {
      Entry*& head = bucket(_waiting[i]->hash);
      _waiting[i]->next = head;
      head = _waiting[i];
    }
    _waitingCount = 0;
  }

  /// Takes the entry of "key" out of the table and returns it, or null.
  Entry* unlink(const std::string& key) {
    const std::uint64_t h = hash(key);
    if (Entry* const* waiting = waitingWhere(
            [&](const Entry& e) { return matches(e, h, key.data(), key.size(), nullptr, 0); })) {
      return unwait(waiting);
    }
    for (Entry** link = &bucket(h); *link != nullptr; link = &(*link)->next) {
      if (matches(**link, h, key.data(), key.size(), nullptr, 0)) {
        Entry* gone = *link;
        *link = gone->next;
        --_size;
        return gone;
      }
    }
    return nullptr;
  }

  /// Takes "entry", which must be in the table, out of it.
  void unlink(const Entry* entry) {
    if (Entry* const* waiting = waitingWhere([&](const Entry& e) { return &e == entry; })) {
      unwait(waiting);
      return;
    }
    for (Entry** link = &bucket(entry->hash); *link != nullptr; link = &(*link)->next) {
      if (*link == entry) {
        *link = entry->next;
        --_size;
        return;
      }
    }
  }

  /// Removes the entry of "key", if any.
  void erase(const std::string& key) {
    Entry* gone = unlink(key);
    if (gone == nullptr) return;
    for (std::size_t i = 0; i < _owned.size(); ++i) {
      if (_owned[i] == gone) {
        _owned[i] = _owned.back();
        _owned.pop_back();
        ::operator delete(gone);
        return;
      }
    }
  }

  void swap(Table& other) noexcept {
    std::swap(_waiting, other._waiting);
    std::swap(_waitingCount, other._waitingCount);
    _heads.swap(other._heads);
    _owned.swap(other._owned);
    std::swap(_size, other._size);
  }

  /// Empties the table; entries that others made stay theirs to free.
  void clear() {
    _waitingCount = 0;
    std::fill(_heads.begin(), _heads.end(), nullptr);
    freeOwned();
    _size = 0;
  }

  std::size_t size() const { return _size; }
  std::size_t bucketCount() const { return _heads.size(); }

  /// "length" as an entry holds it. Throws std::length_error for a key of 4 GiB or more.
  static std::uint32_t checkedLength(std::size_t length) {
    if (length > std::numeric_limits<std::uint32_t>::max())
      throw std::length_error("settings key of 4 GiB or more");
    return static_cast<std::uint32_t>(length);
  }

 private:
  static constexpr std::size_t kInitialBuckets = 64;
  // Enough entries waiting at once to keep the processor's outstanding misses busy.
  static constexpr std::size_t kWaitingRoom = 32;
  // 31^0 to 31^16, wrapping as the hash does.
  static constexpr std::array<std::uint64_t, 17> kPow31 = [] {
    std::array<std::uint64_t, 17> powers{};
    std::uint64_t power = 1;
    for (std::uint64_t& p : powers) {
      p = power;
      power *= 31;
    }
    return powers;
  }();

#if defined(VORN_KERNEL_HASH_SSE2)
  // The sum of sixteen signed bytes weighted 31^15 down to 31^0: pairs, then quadruples, in
  // 16- and 32-bit lanes (a quadruple's sum stays below 2^22), then four 64-bit products.
  static std::uint64_t blockSum(__m128i bytes) {
    const __m128i sign = _mm_cmpgt_epi8(_mm_setzero_si128(), bytes);
    const __m128i weightsOf31 = _mm_set1_epi32(0x0001001F);
    const __m128i pairs =
        _mm_packs_epi32(_mm_madd_epi16(_mm_unpacklo_epi8(bytes, sign), weightsOf31),
                        _mm_madd_epi16(_mm_unpackhi_epi8(bytes, sign), weightsOf31));
    const __m128i quadruples = _mm_madd_epi16(pairs, _mm_set1_epi32(0x000103C1));
    alignas(16) std::int32_t q[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(q), quadruples);
    return static_cast<std::uint64_t>(static_cast<std::int64_t>(q[0])) * kPow31[12] +
           static_cast<std::uint64_t>(static_cast<std::int64_t>(q[1])) * kPow31[8] +
           static_cast<std::uint64_t>(static_cast<std::int64_t>(q[2])) * kPow31[4] +
           static_cast<std::uint64_t>(static_cast<std::int64_t>(q[3]));
  }
#endif

  // The bucket of a key whose hash is "h": the bucket rule, h AND (N - 1) for N buckets.
  Entry*& bucket(std::uint64_t h) { return _heads[h & (_heads.size() - 1)]; }
  Entry* const& bucket(std::uint64_t h) const { return _heads[h & (_heads.size() - 1)]; }

  // The place among the waiting entries of the first that "match" accepts, or null.
  template <class Match>
  Entry* const* waitingWhere(const Match& match) const {
    for (std::size_t i = 0; i < _waitingCount; ++i) {
      if (match(*_waiting[i])) return &_waiting[i];
    }
    return nullptr;
  }

  // Takes the waiting entry at "place" out of the table and returns it.
  Entry* unwait(Entry* const* place) {
    Entry* gone = *place;
    _waiting[static_cast<std::size_t>(place - _waiting.data())] = _waiting[--_waitingCount];
    --_size;
    return gone;
  }

  void freeOwned() {
    for (Entry* entry : _owned) ::operator delete(entry);
    _owned.clear();
  }

  static std::size_t bucketsFor(std::size_t expected) {
    std::size_t buckets = kInitialBuckets;
    while (buckets < expected) buckets *= 2;
    return buckets;
  }

  static std::uint64_t byte(char c) {
    return static_cast<std::uint64_t>(static_cast<std::int64_t>(static_cast<signed char>(c)));
  }

  static bool same(const char* a, const char* b, std::size_t length) {
    return length == 0 || a == b || std::memcmp(a, b, length) == 0;
  }

  // Whether the entry's key equals "first" + "second".
  static bool matches(const Entry& entry, std::uint64_t h, const char* first,
                      std::size_t firstLength, const char* second, std::size_t secondLength) {
    return entry.hash == static_cast<std::uint32_t>(h) &&
           entry.keyLength == firstLength + secondLength &&
           same(entry.keyData(), first, firstLength) &&
           same(entry.keyData() + firstLength, second, secondLength);
  }

  Entry* find(std::uint64_t h, const char* first, std::size_t firstLength, const char* second,
              std::size_t secondLength) const {
    for (Entry* e = bucket(h); e != nullptr; e = e->next) {
      if (matches(*e, h, first, firstLength, second, secondLength)) return e;
    }
    if (_waitingCount == 0) return nullptr;
    Entry* const* waiting = waitingWhere(
        [&](const Entry& e) { return matches(e, h, first, firstLength, second, secondLength); });
    return waiting == nullptr ? nullptr : *waiting;
  }

  // Room for "entries" entries at one bucket each: doubling the buckets keeps the chains at
  // one entry on average, whatever the size of the tree; the entries keep their hashes, so
  // nothing is hashed again.
  void makeRoomFor(std::size_t entries) {
    if (entries > _heads.size()) rehash(bucketsFor(entries));
  }

  void rehash(std::size_t buckets) {
    std::vector<Entry*> heads(buckets, nullptr);
    for (Entry* head : _heads) {
      while (head != nullptr) {
        Entry* next = head->next;
        Entry*& bucket = heads[head->hash & (heads.size() - 1)];
        head->next = bucket;
        bucket = head;
        head = next;
      }
    }
    _heads.swap(heads);
  }

  std::vector<Entry*> _heads;
  // Entries added by linkSoon and not yet in their buckets; counted in _size.
  std::size_t _waitingCount = 0;
  std::array<Entry*, kWaitingRoom> _waiting{};
  std::vector<Entry*> _owned;
  std::size_t _size = 0;
};

/// The index of the settings tree.
using Index = Table<Database::GenericData>;
using Entry = Index::Entry;

/// The index of the tree, which lives as long as the process.
extern Index* const treeIndex;

}  // namespace vorn::kernel
