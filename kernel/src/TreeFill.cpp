// Adding items to a new tree from the top down: what a loader does, one name at a time.

#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "StoreNodes.h"
#include "TreeState.h"
#include "vorn/Database.h"

namespace {

using vorn::kernel::Entry;
using vorn::kernel::Index;
using vorn::kernel::treeIndex;

// Continues the parent's path hash over the name, so the prefix is not hashed again: for the path
// "/a/" and the name "b" the result stands for the key "/a/b".
std::uint64_t childHash(const Database::Directory& parent, std::string_view name) {
  return Index::hash(parent.pathHash(), name.data(), name.size());
}

// A directory of up to this many children is searched among them: their nodes were made
// lately, close together, where the index's buckets and chains lie anywhere in memory.
constexpr std::size_t kChildrenScanned = 16;

// The entry of the child "name" of "parent", whose children are "children", or null.
Entry* childEntry(const Index& index, const Database::Directory& parent,
                  const Database::Directory::Children& children, std::string_view name,
                  std::uint64_t hash) {
  const std::string_view prefix = parent.path();
  // 16 children are still scanned here; from the 17th on the index answers.
  if (children.size() > kChildrenScanned) {
    return index.findEntry(hash, prefix.data(), prefix.size(), name.data(), name.size());
  }
  // An entry keeps only the low 32 bits of its key's hash, so the comparison has to use the same
  // half.
  const auto low = static_cast<std::uint32_t>(hash);
  for (Entry* child : children) {
    // Hash and length are cheap filters ahead of the byte comparison, which settles hash
    // collisions. The prefix needs no comparison, since each child's key was built from this
    // parent's path. Under "/a/", the name "bc" needs a key length of 5 and compares 2 bytes from
    // offset 3.
    if (child->hash == low && child->keyLength == prefix.size() + name.size() &&
        std::memcmp(child->keyData() + prefix.size(), name.data(), name.size()) == 0) {
      return child;
    }
  }
  return nullptr;
}

}  // namespace

Database::Directory* Database::Filler::root() { return vorn::kernel::rootDirectory(); }

void Database::Filler::expect(std::size_t items) { treeIndex->reserve(items); }

bool Database::Filler::holds(const Directory& parent, std::string_view name) {
  return childEntry(*treeIndex, parent, parent._children, name, childHash(parent, name)) != nullptr;
}

// The hash of "name" under "parent", once checked that "parent" may take a child of that name.
std::uint64_t Database::Filler::checkedChildHash(Directory& parent, std::string_view name) {
  // A "/" inside the name would make the key of a deeper item that no directory on the way lists;
  // an empty name would make a key ending in "/". Testing for empty first also keeps memchr away
  // from the null pointer that an empty view may hold.
  if (name.empty() || std::memchr(name.data(), '/', name.size()) != nullptr) {
    throw NotFound(std::string(parent.path()), "add: invalid name " + std::string(name));
  }
  const std::uint64_t hash = childHash(parent, name);
  // addNode does not look for duplicates itself, so this is what keeps a key from being entered
  // twice.
  if (childEntry(*treeIndex, parent, parent._children, name, hash) != nullptr) {
    throw WrongType(std::string(parent.path()), "add: " + std::string(name) + " exists already");
  }
  return hash;
}

// The check comes before any memory is taken, so a refused name leaves the tree as it was. The
// name's bytes are copied into the node and need not outlive the call.
template <class ItemType, class... Arguments>
void Database::Filler::add(Directory& parent, std::string_view name, Arguments&&... arguments) {
  const std::uint64_t hash = checkedChildHash(parent, name);
  vorn::kernel::addNode<ItemType>(vorn::kernel::Linking::Soon, *treeIndex, parent, parent._children,
                                  name.data(), name.size(), hash,
                                  std::forward<Arguments>(arguments)...);
}

// The returned directory already has its path and path hash, so it can serve as "parent" for the
// next additions.
Database::Directory* Database::Filler::addDirectory(Directory& parent, std::string_view name) {
  const std::uint64_t hash = checkedChildHash(parent, name);
  return vorn::kernel::addDirectoryNode(vorn::kernel::Linking::Soon, *treeIndex, parent,
                                        parent._children, name.data(), name.size(), hash);
}

template <class T>
void Database::Filler::addValue(Directory& parent, std::string_view name, T value) {
  add<Data<T>>(parent, name, std::move(value));
}

void Database::Filler::addLink(Directory& parent, std::string_view name, std::string target) {
  // Only the form of the target is checked here, not whether it exists, so a link may be added
  // before its target. "/a/b" passes; "/", "a/b", "/a/" and "/a//b" are refused.
  if (!vorn::kernel::isWritableKey(target)) {
    throw NotFound(std::string(parent.path()),
                   "add: " + std::string(name) + ", invalid target " + target);
  }
  add<Link>(parent, name, std::move(target));
}

// The template's body is visible in this source only, so a further value type needs its own line
// here, or its callers fail to link.
template void Database::Filler::addValue<int>(Directory&, std::string_view, int);
template void Database::Filler::addValue<double>(Directory&, std::string_view, double);
template void Database::Filler::addValue<std::string>(Directory&, std::string_view, std::string);
template void Database::Filler::addValue<bool>(Directory&, std::string_view, bool);
template void Database::Filler::addValue<std::vector<std::string>>(Directory&, std::string_view,
                                                                   std::vector<std::string>);
template void Database::Filler::addValue<std::vector<int>>(Directory&, std::string_view,
                                                           std::vector<int>);
template void Database::Filler::addValue<std::vector<double>>(Directory&, std::string_view,
                                                              std::vector<double>);
