// The global index on its own: the hash over signed bytes, chained buckets, growth.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "support/SettingsTest.h"
#include "vorn/kernel/StoreIndex.h"

namespace {

using Index = vorn::kernel::Table<int>;

// One byte at a time, each byte taken as a signed 8-bit number.
std::uint64_t referenceHash(const std::string& key) {
  // Adding a negative byte wraps modulo 2^64, the arithmetic the index must reproduce: 0xE9 as the
  // first byte leaves h at 2^64 - 23.
  std::uint64_t h = 0;
  for (char c : key) {
    // Three casts, each needed. Plain char is unsigned on some platforms, so signed char settles
    // the sign first. The 64-bit signed step then spreads it over the upper bits, and the unsigned
    // step makes the overflow of the sum well defined.
    h = h * 31 + static_cast<std::uint64_t>(static_cast<std::int64_t>(static_cast<signed char>(c)));
  }
  return h;
}

// Keys of every length around the eight-byte steps, mixing bytes below and above 0x80.
std::vector<std::string> mixedKeys() {
  std::vector<std::string> keys;
  // A fixed seed gives the same keys on each run, so a failure that reports only a length can be
  // repeated.
  std::mt19937 random(7);
  // From 0 to 70 the lengths meet every remainder of eight several times, along with the empty
  // key.
  for (std::size_t length = 0; length <= 70; ++length) {
    std::string key;
    // The bytes may include zero, so these keys must travel with their length and not as C
    // strings.
    for (std::size_t i = 0; i < length; ++i) key.push_back(static_cast<char>(random() & 0xFF));
    keys.push_back(key);
  }
  // A path of the shape the store really uses, beside the 71 random keys.
  keys.push_back("/Settings/CouplingInterface/Interface-1/DataTransfer/Force/Stabilization/Option");
  return keys;
}

TEST(Table, HashesBytesAsSigned) {
  EXPECT_EQ(Index::hash(""), 0u);
  EXPECT_EQ(Index::hash("a"), 97u);
  // 97 * 31 + 98 = 3105: the earlier byte is multiplied once for each byte after it.
  EXPECT_EQ(Index::hash("ab"), 97u * 31 + 98);
  // 0xE9 adds -23, not 233.
  EXPECT_EQ(Index::hash("\xE9"), static_cast<std::uint64_t>(-23));
  // 3007 - 23 = 2984, so a negative byte also lowers a hash that is already above zero.
  EXPECT_EQ(Index::hash("a\xE9"), 97u * 31 - 23);
  for (const std::string& key : mixedKeys()) {
    EXPECT_EQ(Index::hash(key), referenceHash(key)) << "length " << key.size();
  }
}

TEST(Table, HashContinuesFromAPrefix) {
  for (const std::string& key : mixedKeys()) {
    // The two end cuts matter as well. At 0 the whole key is hashed from the empty prefix's hash,
    // which is 0. At key.size() the rest is empty and the prefix's hash must come back unchanged.
    // The cuts between them start the rest at each possible offset from an eight-byte step.
    for (std::size_t cut = 0; cut <= key.size(); ++cut) {
      const std::string prefix = key.substr(0, cut);
      const std::string rest = key.substr(cut);
      EXPECT_EQ(Index::hash(Index::hash(prefix), rest.data(), rest.size()), referenceHash(key))
          << "length " << key.size() << ", cut at " << cut;
    }
  }
}

TEST(Table, ConstantHashIsTheHash) {
  // Checked by the compiler, which proves that constantHash can be used in constant expressions.
  // The loop below runs the same function at run time, where longer keys and bytes above 0x80 are
  // covered too.
  static_assert(Index::constantHash("ab") == 97u * 31 + 98);
  for (const std::string& key : mixedKeys()) {
    EXPECT_EQ(Index::constantHash(key), Index::hash(key)) << "length " << key.size();
  }
}

TEST(Table, FindsKeysInsertedInAnyOrderAfterGrowth) {
  std::vector<std::string> keys;
  // The last byte is above 0x80, so a hash that read bytes as unsigned in one place and signed in
  // another would miss these keys.
  for (int i = 0; i < 5000; ++i) keys.push_back("/Settings/Item" + std::to_string(i) + "\xE9");
  // Sized once and never resized: the index keeps pointers into it. Each key gets an address of
  // its own, so a lookup that lands on the wrong entry shows up even though all the ints are 0.
  std::vector<int> values(keys.size());
  std::vector<std::size_t> order(keys.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::shuffle(order.begin(), order.end(), std::mt19937(11));

  Index index;
  // Read before the first insert, so the growth check below depends on no particular starting
  // size.
  const std::size_t initialBuckets = index.bucketCount();
  for (std::size_t i : order) index.insert(keys[i], &values[i]);

  EXPECT_EQ(index.size(), keys.size());
  EXPECT_GT(index.bucketCount(), initialBuckets);
  // Together with the power-of-two check below, 5000 keys mean at least 8192 buckets.
  EXPECT_GE(index.bucketCount(), keys.size());
  // The bucket rule h AND (N - 1) reaches every head only for a power of two.
  EXPECT_EQ(index.bucketCount() & (index.bucketCount() - 1), 0u);
  for (std::size_t i = 0; i < keys.size(); ++i) {
    ASSERT_EQ(index.lookup(keys[i]), &values[i]) << keys[i];
  }
  // One past the last key, Item4999, and of the same length, so the length alone cannot rule it
  // out.
  EXPECT_EQ(index.lookup("/Settings/Item5000\xE9"), nullptr);
}

TEST(Table, TellsApartKeysOfTheSameHash) {
  // "Aa" and "BB" hash alike (65 * 31 + 97 == 66 * 31 + 66), so they share a chain.
  ASSERT_EQ(Index::hash("Aa"), Index::hash("BB"));
  int first = 1;
  int second = 2;
  Index index;
  index.insert("Aa", &first);
  index.insert("BB", &second);
  EXPECT_EQ(index.lookup("Aa"), &first);
  EXPECT_EQ(index.lookup("BB"), &second);
  // Hashes to 97 * 31 + 97 = 3104, against 2112 for the two stored keys.
  EXPECT_EQ(index.lookup("aa"), nullptr);

  // Removing one key of a shared chain must leave the other linked, which is what the next lookups
  // check.
  index.erase("Aa");
  EXPECT_EQ(index.lookup("Aa"), nullptr);
  EXPECT_EQ(index.lookup("BB"), &second);
  EXPECT_EQ(index.size(), 1u);
}

TEST(Table, MatchesWholeKeysOnly) {
  int shorter = 1;
  int longer = 2;
  Index index;
  index.insert("/Settings/A", &shorter);
  index.insert("/Settings/AB", &longer);
  EXPECT_EQ(index.lookup("/Settings/A"), &shorter);
  EXPECT_EQ(index.lookup("/Settings/AB"), &longer);
  EXPECT_EQ(index.lookup("/Settings/"), nullptr);
  EXPECT_EQ(index.lookup("/settings/A"), nullptr);
  // The empty key hashes to 0, a valid hash value, so it must be turned down because no entry has
  // that key.
  EXPECT_EQ(index.lookup(""), nullptr);
}

// A second insert under the same key changes the item and adds no entry, so the size stays 1 and a
// single erase is enough to make the key unknown. Erasing an absent key changes nothing.
TEST(Table, InsertReplacesAndEraseRemovesOneKey) {
  int oldValue = 1;
  int newValue = 2;
  Index index;
  index.insert("/Settings/A", &oldValue);
  index.insert("/Settings/A", &newValue);
  EXPECT_EQ(index.size(), 1u);
  EXPECT_EQ(index.lookup("/Settings/A"), &newValue);

  index.erase("/Settings/Missing");
  EXPECT_EQ(index.size(), 1u);
  index.erase("/Settings/A");
  EXPECT_EQ(index.size(), 0u);
  EXPECT_EQ(index.lookup("/Settings/A"), nullptr);
}

TEST(Table, LooksUpAPrefixAndAKeyAsOneString) {
  int value = 1;
  Index index;
  index.insert("/Settings/Region/Wall", &value);
  const std::string prefix = "/Settings/";
  const std::uint64_t prefixHash = Index::hash(prefix);
  // Nothing is put between the two parts.
  EXPECT_EQ(index.lookup(prefix, prefixHash, "Region/Wall"), &value);
  // The parts join to "/SettingsRegion/Wall", which is not stored; a separator has to be part of
  // the prefix.
  EXPECT_EQ(index.lookup("/Settings", Index::hash("/Settings"), "Region/Wall"), nullptr);
  EXPECT_EQ(index.lookup(prefix, prefixHash, "Region/Wal"), nullptr);
  EXPECT_EQ(index.lookup(prefix, prefixHash, "Region/Walls"), nullptr);
  // An empty second part makes the prefix the whole key, and its hash is then used as it stands.
  EXPECT_EQ(index.lookup("/Settings/Region/Wall", Index::hash("/Settings/Region/Wall"), ""),
            &value);
}

TEST(Table, FindsAKeyGivenInPieces) {
  int value = 1;
  int other = 2;
  Index index;
  index.insert("/Settings/CouplingParticipant/Fluid/DisplayName", &value);
  index.insert("/Settings/CouplingParticipant/Fluid", &other);
  using Pieces = std::vector<std::string_view>;
  // Reduces the entry to its item pointer, so that hits and misses can be compared by address. A
  // missing entry stays null and is never dereferenced.
  const auto found = [&](const Pieces& pieces) -> const int* {
    const Index::Entry* entry = index.findEntry(pieces.data(), pieces.size());
    return entry == nullptr ? nullptr : entry->item;
  };
  // However the key is cut, and with empty pieces anywhere.
  EXPECT_EQ(found({"/Settings/CouplingParticipant/", "Fluid", "/", "DisplayName"}), &value);
  EXPECT_EQ(found({"", "/Settings/CouplingParticipant/Fluid/DisplayName", ""}), &value);
  EXPECT_EQ(found({"/Settings/CouplingParticipant/", "Fluid"}), &other);
  // The pieces together must be the whole key, byte for byte.
  EXPECT_EQ(found({"/Settings/CouplingParticipant/", "Fluid", "/DisplayNam"}), nullptr);
  EXPECT_EQ(found({"/Settings/CouplingParticipant/", "Fluid", "/", "DisplayNamE"}), nullptr);
  EXPECT_EQ(found({"/Settings/CouplingParticipant/", "Fluid", "//", "DisplayName"}), nullptr);
  // No pieces at all stand for the empty key, which is not stored.
  EXPECT_EQ(found({}), nullptr);
  // A key longer than a reader joins on the stack, the case this lookup serves.
  const std::string longName(300, 'x');
  int longValue = 3;
  index.insert("/Settings/" + longName + "/Value", &longValue);
  EXPECT_EQ(found({"/Settings/", longName, "/Value"}), &longValue);
  EXPECT_EQ(found({"/Settings/", longName, "/Valu"}), nullptr);
  // The cut falls inside the run of x: 299 of them in the second piece and one at the start of the
  // third. The joined bytes are the same as above, so the same entry must be found.
  EXPECT_EQ(found({"/Settings/", longName.substr(1), "x/Value"}), &longValue);
}

TEST(Table, SwapAndClearKeepTheIndexUsable) {
  int value = 1;
  Index index;
  Index other;
  index.insert("/A", &value);
  index.swap(other);
  EXPECT_EQ(index.lookup("/A"), nullptr);
  EXPECT_EQ(other.lookup("/A"), &value);
  other.clear();
  EXPECT_EQ(other.size(), 0u);
  EXPECT_EQ(other.lookup("/A"), nullptr);
  other.insert("/A", &value);
  EXPECT_EQ(other.lookup("/A"), &value);
}

// Entries added in a row wait in small batches before they join their buckets; every reader
// finds them all along, through growth, removal and a swap.
TEST(Table, FindsEntriesLinkedSoonWhileTheyWait) {
  // The index refers to these ints by address, so the vector keeps its size throughout. Only the
  // first 150 of the 200 are linked.
  std::vector<int> values(200);
  std::vector<std::string> keys;
  // These blocks own the memory of the entries. Declared before the index, they are destroyed
  // after it, so no entry is freed while the index still exists.
  std::vector<std::unique_ptr<char[]>> blocks;
  Index index;
  auto entryOf = [&](std::size_t i) {
    const std::string& key = keys[i];
    // An entry is one block: the fixed header with the key's bytes directly behind it and no
    // terminator, since the length is stored. "/Settings/Item-7" takes sizeof(Index::Entry) + 16
    // bytes.
    blocks.push_back(std::make_unique<char[]>(sizeof(Index::Entry) + key.size()));
    auto* entry = new (blocks.back().get())
        Index::Entry{nullptr, &values[i], static_cast<std::uint32_t>(Index::hash(key)),
                     static_cast<std::uint32_t>(key.size())};
    std::memcpy(entry + 1, key.data(), key.size());
    return entry;
  };
  // Asks for the first "count" keys through lookup, findEntry and holds, leaving out index
  // "skipped". A value of "skipped" at or past "count" leaves out none, and then the expected size
  // is the full count.
  auto allFound = [&](std::size_t count, std::size_t skipped) {
    for (std::size_t i = 0; i < count; ++i) {
      if (i == skipped) continue;
      // "/Settings/" is 10 characters long, so the two pieces join to the whole key again.
      const std::string_view pieces[] = {"/Settings/", std::string_view(keys[i]).substr(10)};
      const Index::Entry* entry = index.findEntry(pieces, 2);
      if (index.lookup(keys[i]) != &values[i] || entry == nullptr || entry->item != &values[i] ||
          !index.holds(static_cast<std::uint32_t>(Index::hash(keys[i])), &values[i])) {
        return false;
      }
    }
    return index.size() == count - (skipped < count ? 1 : 0);
  };
  for (std::size_t i = 0; i < values.size(); ++i)
    keys.push_back("/Settings/Item-" + std::to_string(i));
  for (std::size_t i = 0; i < 150; ++i) {
    // Every earlier key is checked again after each single addition, so an entry lost while a
    // batch joins its buckets or the index grows is noticed at that very step.
    index.linkSoon(entryOf(i));
    ASSERT_TRUE(allFound(i + 1, values.size())) << "after " << i + 1 << " entries";
  }
  EXPECT_GE(index.bucketCount(), 128u);
  // One that still waits, and one in its bucket.
  EXPECT_NE(index.unlink(keys[149]), nullptr);
  EXPECT_EQ(index.lookup(keys[149]), nullptr);
  EXPECT_NE(index.unlink(keys[3]), nullptr);
  EXPECT_EQ(index.lookup(keys[3]), nullptr);
  // The same key in a fresh block; the block unlinked above stays allocated in "blocks" and is not
  // reused.
  index.linkSoon(entryOf(149));
  Index other;
  // Swapped just after an addition, so an entry that still waits has to move along with the
  // buckets. After linkWaiting and the swap back, 149 entries must remain: 150 keys without number
  // 3.
  other.swap(index);
  EXPECT_EQ(index.lookup(keys[0]), nullptr);
  other.linkWaiting();
  other.swap(index);
  EXPECT_TRUE(allFound(150, 3));
}

}  // namespace
