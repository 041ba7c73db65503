#include "vorn/Database.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <string_view>
#include <typeinfo>
#include <utility>

#include "MessageText.h"
#include "StoreNodes.h"
#include "TreeState.h"

namespace vorn::kernel {

// The root and the index live as long as the process: never destroyed, so no order of
// static destruction can leave one pointing into the other.
Database::Directory* rootDirectory() {
  static Database::Directory* const root =
      new Database::Directory("/", 1, static_cast<std::uint32_t>(Index::hash(0, "/", 1)));
  return root;
}

}  // namespace vorn::kernel

namespace {

using vorn::kernel::destroyNode;
using vorn::kernel::Entry;
using vorn::kernel::Index;
using vorn::kernel::isWritableKey;
using vorn::kernel::itemRoom;
using vorn::kernel::kDirectoryTypeName;
using vorn::kernel::makeNode;
using vorn::kernel::rootDirectory;
using vorn::kernel::treeIndex;

const char kLinkTypeName[] = "link";

// Serial numbers of directories, counting all ever made.
std::uint32_t lastDirectorySerial = 0;

Index* makeIndex() {
  static Index* const index = new Index;
  index->insert("/", rootDirectory());
  return index;
}

// The name of a child: the last component of its key.
std::string_view nameOf(const Entry& entry) {
  const std::string_view key(entry.keyData(), entry.keyLength);
  return key.substr(key.rfind('/') + 1);
}

// The key under which the index holds a directory: its path without the trailing "/".
std::string indexKeyOf(const Database::Directory& directory) {
  const std::string_view path = directory.path();
  return std::string(path.size() == 1 ? path : path.substr(0, path.size() - 1));
}

}  // namespace

Index* const vorn::kernel::treeIndex = makeIndex();
std::uint64_t Database::_removals = 0;

// A key may be as long as a hostile file makes it, and hold any byte: the errors below keep
// the start and end of each long piece, and every text escapes what a terminal should not be
// sent.
Database::Exception::Exception(const std::string& text)
    : message("Exception: " + vorn::kernel::escapedText(text) + StackTrace::print()) {}
Database::Exception::~Exception() = default;
const char* Database::Exception::what() const noexcept { return message.c_str(); }

Database::NotFound::NotFound(const std::string& currentDirectory, const std::string& text)
    : NotFound(currentDirectory, text, std::string()) {}
Database::NotFound::NotFound(const std::string& currentDirectory, const std::string& text,
                             std::string key)
    : Exception("NotFound: " + vorn::kernel::cutText(text) + " at " +
                vorn::kernel::cutText(currentDirectory)),
      _directory(currentDirectory),
      _key(std::move(key)) {}
Database::NotFound::~NotFound() = default;

Database::WrongType::WrongType(const std::string& currentDirectory, const std::string& text)
    : WrongType(currentDirectory, text, std::string(), std::string(), std::string()) {}
Database::WrongType::WrongType(const std::string& currentDirectory, const std::string& text,
                               std::string key, std::string expected, std::string found)
    : Exception("WrongType: " + vorn::kernel::cutText(text) + " at " +
                vorn::kernel::cutText(currentDirectory)),
      _directory(currentDirectory),
      _key(std::move(key)),
      _expected(std::move(expected)),
      _found(std::move(found)) {}
Database::WrongType::~WrongType() = default;

Database::GenericData::~GenericData() = default;
const Database::Key* Database::GenericData::indirection() const { return nullptr; }
Database::Directory* Database::GenericData::asDirectory() { return nullptr; }

Database::Link::Link(Key target) : _target(std::move(target)) { ++vorn::kernel::liveLinks; }
Database::Link::~Link() { --vorn::kernel::liveLinks; }
const char* Database::Link::type() const { return kLinkTypeName; }
const Database::Key* Database::Link::indirection() const { return &_target; }

Database::Directory::Directory(const char* path, std::size_t length, std::uint32_t pathHash)
    : _path(path),
      _pathLength(Index::checkedLength(length)),
      _pathHash(pathHash),
      _serial(++lastDirectorySerial) {}
// A directory owns its children's nodes; their index entries are unlinked by whoever
// removes the directory.
Database::Directory::~Directory() {
  for (Index::Entry* child : _children) destroyNode(child);
}
const char* Database::Directory::type() const { return kDirectoryTypeName; }
Database::Directory* Database::Directory::asDirectory() { return this; }

const char* Database::storedTypeName(const int*) { return "int"; }
const char* Database::storedTypeName(const double*) { return "double"; }
const char* Database::storedTypeName(const std::string*) { return "string"; }
const char* Database::storedTypeName(const bool*) {
  // The typed lookup names bool by demangling its run-time name; the store must agree.
  static const std::string name = TypeDemangle()(typeid(bool).name());
  return name.c_str();
}
const char* Database::storedTypeName(const std::vector<std::string>*) { return "vector<string>"; }
const char* Database::storedTypeName(const std::vector<int>*) { return "vector<int>"; }
const char* Database::storedTypeName(const std::vector<double>*) { return "vector<double>"; }

Database::Database() { open(rootDirectory(), Index::hash(0, "/", 1), "/", 1); }

Database::Database(const std::string& path) {
  if (path.empty() || path.front() != '/') throw NotFound(path, "no such directory", path);
  const std::uint64_t h = Index::hash(path);
  const Entry* entry = treeIndex->findEntry(h, path.data(), path.size(), nullptr, 0);
  Directory* found = entry == nullptr ? nullptr : entry->item->asDirectory();
  if (found != nullptr) {
    open(found, h, path.data(), path.size());
    return;
  }
  // A link to a directory, or a path through one: the handle is on the directory it leads to.
  if (entry != nullptr ? entry->item->indirection() != nullptr
                       : vorn::kernel::liveLinks != 0 && path.size() > 1) {
    LinkTrail trail(nullptr, path);
    GenericData* item =
        walk(rootDirectory(), path.data() + 1, path.size() - 1, AtTheEnd::Entered, trail).item;
    found = item == nullptr ? nullptr : item->asDirectory();
  }
  if (found == nullptr) throw NotFound(path, "no such directory", path);
  const std::string key = indexKeyOf(*found);
  open(found, Index::hash(key), key.data(), key.size());
}

void Database::open(Directory* directory, std::uint64_t indexHash, const char* path,
                    std::size_t length) {
  _dir = directory;
  _serial = directory->_serial;
  _removalsSeen = _removals;
  _indexHash = static_cast<std::uint32_t>(indexHash);
  _pathLength = static_cast<std::uint32_t>(length);
  if (length <= kPathRoom) {
    std::memcpy(_path, path, length);
  } else {
    std::memcpy(_path, path, kPathRoom / 2);
    std::memcpy(_path + kPathRoom / 2, path + length - kPathRoom / 2, kPathRoom / 2);
  }
}

Database::~Database() = default;

Database::Directory* Database::checkedDirectory() const {
  // Only a directory still in the index may be looked at: the handle's may be gone, and its
  // memory hold another, which its serial number tells apart.
  if (treeIndex->holds(_indexHash, _dir) && _dir->_serial == _serial) return _dir;
  throw NotFound(pathText(),
                 "the directory of this handle is gone: removed, emptied by clear, or replaced "
                 "by a new tree");
}

std::string Database::pathText() const {
  if (_pathLength <= kPathRoom) return std::string(_path, _pathLength);
  return vorn::kernel::joinCut(std::string_view(_path, kPathRoom / 2), _pathLength - kPathRoom,
                               std::string_view(_path + kPathRoom / 2, kPathRoom / 2));
}

bool Database::exists(const std::string& key) const {
  return resolve(key, AtTheEnd::Kept) != nullptr;
}

std::map<std::string, std::string> Database::getEntries() const {
  const Directory* const current = directory();
  std::map<std::string, std::string> entries;
  for (const Index::Entry* child : current->_children) {
    // A link that leads to a directory serves as one, in a listing too.
    const char* type = servesAsDirectory(child->item, *current, nameOf(*child))
                           ? kDirectoryTypeName
                           : child->item->type();
    entries.emplace(std::string(nameOf(*child)), type);
  }
  return entries;
}

namespace {

// "names" in ascending byte order, sorted by their first eight bytes after the prefix that all
// share, as one number, and only names equal so far by their bytes: a listing of thousands of
// names such as "Interface-1" to "Interface-9999" is then sorted in number comparisons.
std::vector<std::string> sortedNames(std::vector<std::string> names) {
  if (std::is_sorted(names.begin(), names.end())) return names;
  std::size_t shared = names.front().size();
  for (const std::string& name : names) {
    std::size_t i = 0;
    while (i < shared && i < name.size() && name[i] == names.front()[i]) ++i;
    shared = i;
  }
  struct Keyed {
    std::uint64_t key;
    std::size_t index;
  };
  std::vector<Keyed> keyed;
  keyed.reserve(names.size());
  for (std::size_t n = 0; n < names.size(); ++n) {
    std::uint64_t key = 0;
    for (std::size_t i = 0; i < 8; ++i) {
      const std::size_t at = shared + i;
      key = key << 8 | (at < names[n].size() ? static_cast<unsigned char>(names[n][at]) : 0u);
    }
    keyed.push_back({key, n});
  }
  // Bytes compare as unsigned, and a shorter name is padded with the lowest: the key never
  // orders two names against their byte order.
  std::sort(keyed.begin(), keyed.end(), [&names](const Keyed& a, const Keyed& b) {
    return a.key != b.key ? a.key < b.key : names[a.index] < names[b.index];
  });
  std::vector<std::string> sorted;
  sorted.reserve(names.size());
  for (const Keyed& k : keyed) sorted.push_back(std::move(names[k.index]));
  return sorted;
}

}  // namespace

std::vector<std::string> Database::getDirectoryNames() const {
  const Directory* const current = directory();
  std::vector<std::string> found;
  found.reserve(current->_children.size());
  for (const Entry* child : current->_children) {
    if (servesAsDirectory(child->item, *current, nameOf(*child)))
      found.emplace_back(nameOf(*child));
  }
  // The names are copied out as they are found, so that each child's node is read once: the
  // sort then reads the copies, which lie together. Children are mostly created in order
  // already, and checking that costs one pass.
  return sortedNames(std::move(found));
}

std::list<std::string> Database::findDirPaths(const std::string& path, bool recursive) const {
  Directory* top = findDir(path);
  if (top == nullptr) throw NotFound(cwd(), "findDirPaths: " + path, path);
  std::vector<std::string> paths;
  std::vector<Directory*> pending{top};
  while (!pending.empty()) {
    Directory* directory = pending.back();
    pending.pop_back();
    for (const Index::Entry* child : directory->_children) {
      if (Directory* sub = child->item->asDirectory()) {
        paths.push_back(child->key());
        if (recursive) pending.push_back(sub);
      } else if (child->item->indirection() != nullptr) {
        // Listed, but not walked into: what it leads to is listed under its own path, and a
        // link to an ancestor would never end.
        if (servesAsDirectory(child->item, *directory, nameOf(*child)))
          paths.push_back(child->key());
      }
    }
  }
  std::sort(paths.begin(), paths.end());
  return {paths.begin(), paths.end()};
}

std::string Database::type(const std::string& key) const {
  GenericData* item = resolve(key, AtTheEnd::Followed);
  if (item == nullptr) throw NotFound(cwd(), "type: " + key, key);
  return item->type();
}

const Database::GenericData* Database::item(const std::string& key) const {
  return resolve(key, AtTheEnd::Kept);
}

std::string Database::cwd() const { return indexKeyOf(*directory()); }

void Database::split(const std::string& key, std::string& dir, std::string& leaf) {
  const std::size_t slash = key.rfind('/');
  if (slash == std::string::npos) {
    dir.clear();
    leaf = key;
  } else {
    dir = slash == 0 ? std::string("/") : key.substr(0, slash);
    leaf = key.substr(slash + 1);
  }
}

std::string Database::escaped(std::string_view text) { return vorn::kernel::escapedText(text); }

std::string Database::absoluteKey(const std::string& key) const {
  return !key.empty() && key.front() == '/' ? key : std::string(directory()->path()) + key;
}

namespace {

// Destroys the nodes of "children", all in the current pool, which then gives back its chunks
// at once rather than taking the blocks back one by one.
void discardNodes(Database::Directory::Children& children) {
  vorn::kernel::StoreMemory& memory = vorn::kernel::storeMemory();
  memory.discarding();
  // Mostly, few items hold anything outside the pool: only they are destroyed, and the tree
  // is not walked.
  if (!memory.destroyHoldings()) {
    for (Entry* child : children) destroyNode(child);
  }
  children.abandon();
  memory.reset();
}

}  // namespace

// Destroys every item below the root and empties the index; the root stays.
void Database::destroyTree() {
  Directory* root = rootDirectory();
  treeIndex->clear();
  discardNodes(root->_children);
  treeIndex->insert("/", root);
}

void Database::clear() {
  destroyTree();
  ++_removals;
}

void Database::rebuild(const std::function<void()>& fill) {
  Directory* root = rootDirectory();
  // From here the previous tree is out of reach of the handles opened on it.
  ++_removals;
  // A tree is mostly rebuilt from a file much like the one it replaces: start the new index
  // at the old one's size, so that it need not grow step by step.
  Index previousIndex(treeIndex->size());
  Directory::Children previousChildren;
  previousIndex.swap(*treeIndex);
  previousChildren.swap(root->_children);
  treeIndex->insert("/", root);
  // The new tree is laid out in a pool of its own; the previous one keeps its pool aside.
  vorn::kernel::StoreMemory previousMemory;
  previousMemory.swap(vorn::kernel::storeMemory());
  try {
    fill();
    // What the filler left waiting joins its buckets before the new tree is kept.
    treeIndex->linkWaiting();
  } catch (...) {
    destroyTree();
    ++_removals;
    treeIndex->swap(previousIndex);
    root->_children.swap(previousChildren);
    vorn::kernel::storeMemory().swap(previousMemory);
    throw;
  }
  // The previous index goes with this scope, its buckets left as they are.
  vorn::kernel::storeMemory().swap(previousMemory);
  discardNodes(previousChildren);
  vorn::kernel::storeMemory().swap(previousMemory);
  ++_removals;
}

Database::Directory* Database::parentOf(const std::string& path, std::size_t end, const char* verb,
                                        const std::string& key) {
  // Walk down what exists; a value in the way is met before anything is created, so a
  // refused write changes nothing. A relative key starts from this handle's directory.
  const bool relative = key.empty() || key.front() != '/';
  Directory* directory = relative ? this->directory() : rootDirectory();
  std::size_t begin = relative ? directory->path().size() : 1;
  while (begin < end) {
    const std::size_t stop = std::min(path.find('/', begin), end);
    const char* name = path.data() + begin;
    GenericData* child =
        treeIndex->lookup(directory->path(), directory->pathHash(), name, stop - begin);
    if (child == nullptr) break;
    // A link to a directory leads the write into that directory.
    Directory* linked = child->indirection() == nullptr
                            ? child->asDirectory()
                            : linkedDirectory(child, *directory, name, stop - begin, key);
    directory = linked;
    if (directory == nullptr) {
      throw WrongType(cwd(), std::string(verb) + ": " + key + ", found: " + child->type() + " at " +
                                 path.substr(0, stop));
    }
    begin = stop + 1;
  }
  while (begin < end) {
    const std::size_t stop = std::min(path.find('/', begin), end);
    const char* name = path.data() + begin;
    const std::size_t length = stop - begin;
    directory = vorn::kernel::addDirectoryNode(vorn::kernel::Linking::Now, *treeIndex, *directory,
                                               directory->_children, name, length,
                                               Index::hash(directory->pathHash(), name, length));
    begin = stop + 1;
  }
  return directory;
}

void Database::mkdir(const std::string& key) {
  // A handle whose directory is gone writes nothing, whatever the key.
  directory();
  const std::string path = absoluteKey(key);
  if (path == "/") return;
  if (!isWritableKey(path)) throw NotFound(cwd(), "mkdir: invalid key " + key);
  parentOf(path, path.size(), "mkdir", key);
}

template <class ItemType, class Value>
void Database::store(const std::string& key, Value&& value) {
  Directory* parent = directory();
  const char* leaf = key.data();
  std::size_t leafLength = key.size();
  std::string path;
  // A plain name is stored under this handle's directory straight away; any other key is
  // made absolute and its parents are walked, and made where missing.
  if (key.empty() || key.find('/') != std::string::npos) {
    path = absoluteKey(key);
    if (!isWritableKey(path)) throw NotFound(cwd(), "set: invalid key " + key);
    const std::size_t slash = path.rfind('/');
    leaf = path.data() + slash + 1;
    leafLength = path.size() - slash - 1;
    parent = parentOf(path, slash, "set", key);
  }
  const std::string_view prefix = parent->path();
  const std::uint64_t h = Index::hash(parent->pathHash(), leaf, leafLength);
  Index::Entry* entry = treeIndex->findEntry(h, prefix.data(), prefix.size(), leaf, leafLength);
  if (entry == nullptr) {
    vorn::kernel::addNode<ItemType>(vorn::kernel::Linking::Now, *treeIndex, *parent,
                                    parent->_children, leaf, leafLength, h,
                                    std::forward<Value>(value));
    return;
  }
  if (entry->item->asDirectory() != nullptr) {
    throw WrongType(cwd(), "set: " + key + ", found: Directory");
  }
  if (sizeof(ItemType) <= itemRoom(*entry)) {
    // The new value fits where the old one was: replace it in its block.
    GenericData* old = entry->item;
    old->~GenericData();
    vorn::kernel::storeMemory().forgetHoldings();
    entry->item = new (old) ItemType(std::forward<Value>(value));
    return;
  }
  Index::Entry* replacement =
      makeNode<ItemType>(*parent, leaf, leafLength, h, std::forward<Value>(value));
  treeIndex->unlink(entry);
  treeIndex->link(replacement);
  parent->_children.replace(entry, replacement);
  destroyNode(entry);
}

template <class T>
void Database::set(const std::string& key, const T& value) {
  store<Data<T>>(key, T(value));
}

template void Database::set<int>(const std::string&, const int&);
template void Database::set<double>(const std::string&, const double&);
template void Database::set<std::string>(const std::string&, const std::string&);
template void Database::set<bool>(const std::string&, const bool&);
template void Database::set<std::vector<std::string>>(const std::string&,
                                                      const std::vector<std::string>&);
template void Database::set<std::vector<int>>(const std::string&, const std::vector<int>&);
template void Database::set<std::vector<double>>(const std::string&, const std::vector<double>&);

void Database::set(const std::string& key, const char* value) {
  store<Data<std::string>>(key, std::string(value));
}

void Database::link(const std::string& key, const std::string& target) {
  if (!isWritableKey(target)) throw NotFound(cwd(), "link: " + key + ", invalid target " + target);
  store<Link>(key, Key(target));
}

void Database::remove(const std::string& key) {
  directory();
  const std::string path = absoluteKey(key);
  if (path == "/") throw WrongType(cwd(), "remove: the root directory cannot be removed");
  if (!isWritableKey(path)) return;
  // The parent may lie behind a link; the item itself is removed as it stands, a link as a
  // link.
  const std::size_t slash = path.rfind('/');
  GenericData* parentItem = slash == 0 ? static_cast<GenericData*>(rootDirectory())
                                       : resolve(path.substr(0, slash), AtTheEnd::Entered);
  Directory* parent = parentItem == nullptr ? nullptr : parentItem->asDirectory();
  if (parent == nullptr) return;
  const char* leaf = path.data() + slash + 1;
  const std::size_t leafLength = path.size() - slash - 1;
  Index::Entry* entry =
      treeIndex->findEntry(Index::hash(parent->pathHash(), leaf, leafLength), parent->path().data(),
                           parent->path().size(), leaf, leafLength);
  if (entry == nullptr) return;
  parent->_children.erase(entry);
  if (entry->item->asDirectory() != nullptr) ++_removals;
  // The whole subtree leaves the index before its nodes are destroyed.
  std::vector<Index::Entry*> pending{entry};
  while (!pending.empty()) {
    Index::Entry* current = pending.back();
    pending.pop_back();
    treeIndex->unlink(current);
    if (Directory* directory = current->item->asDirectory()) {
      pending.insert(pending.end(), directory->_children.begin(), directory->_children.end());
    }
  }
  destroyNode(entry);
}
