// Reading ahead: fetching from memory what a reader is about to read, many items at once.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "StoreNodes.h"
#include "vorn/Database.h"

using vorn::kernel::Entry;
using vorn::kernel::Index;

// Level by level: first the entries of a level's children, then (once they have come) their
// items, the ends of their keys and their buckets, then the entries that come first in those
// buckets and the child lists of the directories among them, which make the next level. The misses
// of each step overlap, so a subtree costs a few waits for memory per level rather than a few per
// item.
void Database::prefetchTree(std::size_t items) const {
  std::vector<const Directory*> level{directory()};
  std::vector<const Directory*> next;
  std::vector<const Entry*> entries;
  std::size_t budget = items;
  while (!level.empty() && budget != 0) {
    entries.clear();
    for (const Directory* parent : level) {
      for (const Entry* child : parent->_children) {
        if (budget == 0) break;
        --budget;
        Index::fetchSoon(child);
        entries.push_back(child);
      }
    }
    for (const Entry* child : entries) {
      Index::prefetchNode(*child);
      _data->prefetch(child->hash);
    }
    next.clear();
    for (const Entry* child : entries) {
      _data->prefetchChainTo(*child);
      if (const Directory* sub = child->item->asDirectory()) {
        Index::fetchSoon(sub->_children.begin());
        next.push_back(sub);
      }
    }
    level.swap(next);
  }
}
