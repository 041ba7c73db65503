// Reading ahead: fetching from memory what a reader is about to read, many items at once.

#include <cstddef>
#include <vector>

#include "vorn/Database.h"
#include "vorn/kernel/StoreDirectory.h"
#include "vorn/kernel/StoreIndex.h"

using vorn::kernel::Entry;
using vorn::kernel::Index;
using vorn::kernel::treeIndex;

// Level by level: first the entries of a level's children, then (once they have come) their
// items, the ends of their keys and their buckets, then the entries that come first in those
// buckets and the child lists of the directories among them, which make the next level. The misses
// of each step overlap, so a subtree costs a few waits for memory per level rather than a few per
// item.
void Database::readAhead(std::size_t items) const {
  std::vector<const Database::Directory*> level{directory()};
  std::vector<const Database::Directory*> next;
  std::vector<const Entry*> entries;
  std::size_t budget = items;
  while (!level.empty() && budget != 0) {
    entries.clear();
    for (const Database::Directory* parent : level) {
      for (const Entry* child : parent->children()) {
        if (budget == 0) break;
        --budget;
        Index::fetchSoon(child);
        entries.push_back(child);
      }
    }
    for (const Entry* child : entries) {
      Index::prefetchNode(*child);
      treeIndex->prefetch(child->hash);
    }
    next.clear();
    for (const Entry* child : entries) {
      treeIndex->prefetchChainTo(*child);
      if (const Database::Directory* sub = child->item->asDirectory()) {
        Index::fetchSoon(sub->children().begin());
        next.push_back(sub);
      }
    }
    level.swap(next);
  }
}
