// Resolving keys in the settings tree: the index first, and where it lacks a key because a
// link stands on the way, a walk that follows links component by component.

#include <cstring>
#include <string>
#include <string_view>

#include "TreeState.h"
#include "vorn/Database.h"
#include "vorn/kernel/StoreDirectory.h"
#include "vorn/kernel/StoreIndex.h"

using vorn::kernel::kMaxLinkHops;
using vorn::kernel::rootDirectory;
using vorn::kernel::treeIndex;

namespace {

// The parent's path already ends in "/", so "/a/" and "b" join to "/a/b" with nothing between.
std::string childPath(const Database::Directory& parent, const char* name, std::size_t length) {
  return std::string(parent.path()).append(name, length);
}

}  // namespace

// "path" is relative to "from" and has no leading "/". This and follow() call each other on one
// shared trail: with "l" a link to "/b", walking "l/x" from the root looks up "l", has follow()
// walk "b" from the root, then looks up "x" in "/b/".
Database::Reached Database::walk(Directory* from, const char* path, std::size_t length,
                                 AtTheEnd end, LinkTrail& trail) const {
  Directory* directory = from;
  std::size_t begin = 0;
  for (;;) {
    // After a trailing "/" no bytes are left to search: "a/" comes round with begin and length
    // both 2, and the empty name ends the walk.
    const void* slash = std::memchr(path + begin, '/', length - begin);
    const std::size_t stop = slash == nullptr ? length : static_cast<const char*>(slash) - path;
    const bool last = slash == nullptr;
    const char* name = path + begin;
    const std::size_t nameLength = stop - begin;
    // Names are never empty: "//" and a trailing "/" name nothing.
    if (nameLength == 0) return {};
    GenericData* item =
        treeIndex->lookup(directory->path(), directory->pathHash(), name, nameLength);
    if (item == nullptr) return {};
    const Reached here{item, directory, name, nameLength};
    if (item->indirection() == nullptr || (last && end == AtTheEnd::Kept)) {
      if (last) return here;
    } else {
      const Reached reached = follow(item, *directory, name, nameLength, trail);
      // At the end of the path, Followed hands back even a link that leads nowhere, as an empty
      // result. Entered accepts only a target that exists, and a link before the last component
      // needs one too. The steps below use the item reached, so they rely on refuse() not
      // returning.
      if (last && (end == AtTheEnd::Followed || reached.item != nullptr)) return reached;
      if (reached.item == nullptr) {
        trail.refuse("the link " + childPath(*directory, name, nameLength) +
                     " on the way leads to " + *item->indirection() + ", which does not exist");
      }
      item = reached.item;
    }
    // A value before the last component has nothing below it: "a/b" is not found when "a" holds a
    // number.
    directory = item->asDirectory();
    if (directory == nullptr) return {};
    begin = stop + 1;
  }
}

// "following" holds just the links being followed at this moment, so one key may pass the same
// link twice in turn, but a link met again while its own target is being walked is a cycle.
Database::Reached Database::follow(GenericData* link, const Directory& parent, const char* name,
                                   std::size_t nameLength, LinkTrail& trail) const {
  for (int i = 0; i < trail.depth; ++i) {
    if (trail.following[i] == link) {
      trail.refuse("the link " + childPath(parent, name, nameLength) + " leads round in a cycle");
    }
  }
  // "hops" never goes down within a trail, so it limits nested links and links met one after
  // another alike. As "depth" never exceeds it, it also limits how deep the recursion goes.
  if (trail.hops == kMaxLinkHops) {
    trail.refuse("more than " + std::to_string(kMaxLinkHops) + " links in a chain, up to " +
                 childPath(parent, name, nameLength));
  }
  ++trail.hops;
  trail.following[trail.depth++] = link;
  // Link targets are absolute keys, checked when the link was written.
  const Key& target = *link->indirection();
  // Followed makes a target that is itself a link lead on to its own target. A missing end comes
  // back as an empty result, and the caller decides whether that is an error.
  const Reached reached =
      walk(rootDirectory(), target.data() + 1, target.size() - 1, AtTheEnd::Followed, trail);
  --trail.depth;
  return reached;
}

// One index lookup settles most keys. The walk is left for a link found at the end that has to be
// followed, and for a key missing from the index that may pass through a link. For "/x" the search
// for "/" starts at 1, finds none, and no walk is made.
Database::GenericData* Database::resolve(const std::string& key, AtTheEnd end) const {
  Directory* const current = directory();
  if (key.empty()) return nullptr;
  const bool absolute = key.front() == '/';
  GenericData* item = absolute ? treeIndex->lookup(key)
                               : treeIndex->lookup(current->path(), current->pathHash(), key);
  if (item != nullptr) {
    if (end == AtTheEnd::Kept || item->indirection() == nullptr) return item;
  } else if (vorn::kernel::liveLinks == 0 || key.find('/', absolute ? 1 : 0) == std::string::npos) {
    // The index holds every item by its own path: only a link on the way can hide one, and
    // only where the key has a component before its last.
    return nullptr;
  }
  return walkKey(key, current, end);
}

// "key" must not be empty. The root's own key "/" does not get here from resolve(), since the
// index holds the root under it.
Database::GenericData* Database::walkKey(const std::string& key, Directory* current,
                                         AtTheEnd end) const {
  LinkTrail trail(this, key);
  const bool absolute = key.front() == '/';
  const std::size_t skip = absolute ? 1 : 0;
  return walk(absolute ? rootDirectory() : current, key.data() + skip, key.size() - skip, end,
              trail)
      .item;
}

// An empty name means this handle's directory, while resolve() finds nothing for one. A missing
// key or a plain value gives null, but a final link that leads nowhere is refused by the walk.
Database::Directory* Database::findDir(const std::string& dir) const {
  if (dir.empty()) return directory();
  GenericData* item = resolve(dir, AtTheEnd::Entered);
  return item == nullptr ? nullptr : item->asDirectory();
}

// "dir" and "leaf" are also results: for "l" in "/a/" linking to "/b/c" they become the directory
// "/b/" and "c". When nothing is reached they stay as they were.
Database::GenericData* Database::findData(Directory*& dir, std::string& leaf,
                                          bool followLinks) const {
  // A name is never empty and holds no "/": anything else names no child.
  if (leaf.empty() || leaf.find('/') != std::string::npos) return nullptr;
  GenericData* item = treeIndex->lookup(dir->path(), dir->pathHash(), leaf);
  if (item == nullptr || !followLinks || item->indirection() == nullptr) return item;
  const std::string key = std::string(dir->path()) + leaf;
  LinkTrail trail(this, key);
  const Reached reached = follow(item, *dir, leaf.data(), leaf.size(), trail);
  if (reached.item != nullptr) {
    dir = reached.parent;
    leaf.assign(reached.name, reached.nameLength);
  }
  return reached.item;
}

bool Database::servesAsDirectory(GenericData* item, const Directory& parent,
                                 std::string_view name) const {
  if (item->asDirectory() != nullptr) return true;
  if (item->indirection() == nullptr) return false;
  const std::string key = childPath(parent, name.data(), name.size());
  LinkTrail trail(this, key);
  try {
    const Reached reached = follow(item, parent, name.data(), name.size(), trail);
    return reached.item != nullptr && reached.item->asDirectory() != nullptr;
  } catch (const NotFound&) {
    // A link that leads round in a cycle, or too far, is listed as a link.
    return false;
  }
}

// Null covers both a target that is missing and one that is a value. parentOf() then refuses the
// write, so the missing target of a link is not created by writing through it.
Database::Directory* Database::linkedDirectory(GenericData* link, const Directory& parent,
                                               const char* name, std::size_t nameLength,
                                               const std::string& key) const {
  LinkTrail trail(this, key);
  const Reached reached = follow(link, parent, name, nameLength, trail);
  return reached.item == nullptr ? nullptr : reached.item->asDirectory();
}
