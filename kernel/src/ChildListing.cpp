// The listing of a directory's children for a walk over the whole tree.

#include <algorithm>
#include <cstddef>
#include <vector>

#include "vorn/Database.h"
#include "vorn/kernel/StoreDirectory.h"
#include "vorn/kernel/StoreIndex.h"

using vorn::kernel::Entry;
using vorn::kernel::Index;

void Database::listChildren(const Directory& directory, std::vector<Child>& children) {
  children.clear();
  // The children's entries are fetched first and their items next, so that their waits for
  // memory overlap rather than come one after the other.
  for (const Entry* entry : directory.children()) Index::fetchSoon(entry);
  // A child's index key is its directory's path, which ends in "/", and its name.
  const std::size_t skip = directory.path().size();
  for (const Entry* entry : directory.children()) {
    Index::prefetchNode(*entry);
    children.push_back({{entry->keyData() + skip, entry->keyLength - skip}, entry->item});
  }
  // The store keeps the children in the order they were made; a loaded file mostly has them
  // in order already.
  auto byName = [](const Child& a, const Child& b) { return a.name < b.name; };
  if (!std::is_sorted(children.begin(), children.end(), byName)) {
    std::sort(children.begin(), children.end(), byName);
  }
}

void Database::listChildren(std::vector<Child>& children) const {
  listChildren(*directory(), children);
}
