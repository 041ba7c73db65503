#include "vorn/Database.h"

#include <algorithm>
#include <new>
#include <string_view>
#include <typeinfo>

#include "StoreMemory.h"

namespace {

using Index = Database::Table<Database::GenericData>;
using Entry = Index::Entry;

// A link chain longer than this is taken for a cycle and resolves to nothing.
constexpr int kMaxLinkHops = 32;

const char kDirectoryTypeName[] = "Directory";
const char kLinkTypeName[] = "link";

// The root and the index live as long as the process: never destroyed, so no order of
// static destruction can leave one pointing into the other.
Database::Directory* rootDirectory() {
  static Database::Directory* const root = new Database::Directory("/");
  return root;
}

Index* makeIndex() {
  static Index* const index = new Index;
  index->insert("/", rootDirectory());
  return index;
}

vorn::kernel::StoreMemory& storeMemory() {
  static vorn::kernel::StoreMemory* const memory = new vorn::kernel::StoreMemory;
  return *memory;
}

// Room for an item of type T ahead of its entry in a node's block.
template <class T>
constexpr std::size_t itemSpace() {
  return (sizeof(T) + alignof(Entry) - 1) / alignof(Entry) * alignof(Entry);
}

// A node: an item, its index entry and its key in one block.
template <class ItemType, class Value>
Entry* makeNode(const Database::Directory& parent, const char* name, std::size_t nameLength,
                std::uint64_t hash, Value&& value) {
  const std::size_t size =
      itemSpace<ItemType>() + sizeof(Entry) + parent.path().size() + nameLength;
  char* block = static_cast<char*>(storeMemory().allocate(size));
  ItemType* item;
  try {
    item = new (block) ItemType(std::forward<Value>(value));
  } catch (...) {
    storeMemory().release(block, size);
    throw;
  }
  const std::string& prefix = parent.path();
  auto* entry =
      new (block + itemSpace<ItemType>()) Entry{nullptr, item, static_cast<std::uint32_t>(hash),
                                                Index::checkedLength(prefix.size() + nameLength)};
  char* key = reinterpret_cast<char*>(entry + 1);
  // The key is kept with its length, never NUL-terminated.
  // NOLINTNEXTLINE(bugprone-not-null-terminated-result)
  std::memcpy(key, prefix.data(), prefix.size());
  std::memcpy(key + prefix.size(), name, nameLength);
  return entry;
}

// The room that a node's block keeps for its item.
std::size_t itemRoom(const Entry& entry) {
  return static_cast<std::size_t>(reinterpret_cast<const char*>(&entry) -
                                  reinterpret_cast<const char*>(entry.item));
}

// Destroys a node's item (a directory its whole subtree) and gives its block back.
void destroyNode(Entry* entry) {
  const std::size_t size = itemRoom(*entry) + sizeof(Entry) + entry->keyLength;
  Database::GenericData* item = entry->item;
  item->~GenericData();
  storeMemory().release(item, size);
}

// The name of a child: the last component of its key.
std::string_view nameOf(const Entry& entry) {
  const std::string_view key(entry.keyData(), entry.keyLength);
  return key.substr(key.rfind('/') + 1);
}

// The key under which the index holds a directory: its path without the trailing "/".
std::string indexKeyOf(const Database::Directory& directory) {
  const std::string& path = directory.path();
  return path.size() == 1 ? path : path.substr(0, path.size() - 1);
}

// A key that a write may use: absolute, not the root, no empty component.
bool isWritableKey(const std::string& key) {
  return key.size() > 1 && key.front() == '/' && key.back() != '/' &&
         key.find("//") == std::string::npos;
}

}  // namespace

Database::Table<Database::GenericData>* Database::_data = makeIndex();

Database::Exception::Exception(const std::string& text)
    : message("Exception: " + text + StackTrace::print()) {}
Database::Exception::~Exception() = default;
const char* Database::Exception::what() const noexcept { return message.c_str(); }

Database::NotFound::NotFound(const std::string& currentDirectory, const std::string& text)
    : Exception("NotFound: " + text + " at " + currentDirectory) {}
Database::NotFound::~NotFound() = default;

Database::WrongType::WrongType(const std::string& currentDirectory, const std::string& text)
    : Exception("WrongType: " + text + " at " + currentDirectory) {}
Database::WrongType::~WrongType() = default;

Database::GenericData::~GenericData() = default;
const Database::Key* Database::GenericData::indirection() const { return nullptr; }
Database::Directory* Database::GenericData::asDirectory() { return nullptr; }

Database::Link::Link(Key target) : _target(std::move(target)) {}
Database::Link::~Link() = default;
const char* Database::Link::type() const { return kLinkTypeName; }
const Database::Key* Database::Link::indirection() const { return &_target; }

Database::Directory::Directory(Key path)
    : _path(std::move(path)), _pathHash(Table<GenericData>::hash(_path)) {}
// A directory owns its children's nodes; their index entries are unlinked by whoever
// removes the directory.
Database::Directory::~Directory() {
  for (Table<GenericData>::Entry* child : _children) destroyNode(child);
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

Database::Database() : _dir(rootDirectory()) {}

Database::Database(const std::string& path) : _dir(nullptr) {
  GenericData* item = path.empty() || path.front() != '/' ? nullptr : _data->lookup(path);
  _dir = item == nullptr ? nullptr : item->asDirectory();
  if (_dir == nullptr) throw NotFound(path, "no such directory");
}

Database::~Database() = default;

bool Database::exists(const std::string& key) const { return resolve(key) != nullptr; }

std::map<std::string, std::string> Database::getEntries() const {
  std::map<std::string, std::string> entries;
  for (const Table<GenericData>::Entry* child : _dir->_children) {
    entries.emplace(std::string(nameOf(*child)), child->item->type());
  }
  return entries;
}

std::list<std::string> Database::findDirPaths(const std::string& path, bool recursive) const {
  Directory* top = findDir(path);
  if (top == nullptr) throw NotFound(cwd(), "findDirPaths: " + path);
  std::vector<std::string> paths;
  std::vector<Directory*> pending{top};
  while (!pending.empty()) {
    Directory* directory = pending.back();
    pending.pop_back();
    for (const Table<GenericData>::Entry* child : directory->_children) {
      if (Directory* sub = child->item->asDirectory()) {
        paths.push_back(child->key());
        if (recursive) pending.push_back(sub);
      }
    }
  }
  std::sort(paths.begin(), paths.end());
  return {paths.begin(), paths.end()};
}

std::string Database::type(const std::string& key) const {
  std::string dir;
  std::string leaf;
  split(key, dir, leaf);
  Directory* directory = findDir(dir);
  GenericData* item = directory == nullptr ? nullptr : findData(directory, leaf, true);
  if (item == nullptr) throw NotFound(cwd(), "type: " + key);
  return item->type();
}

const Database::GenericData* Database::item(const std::string& key) const { return resolve(key); }

std::string Database::cwd() const { return indexKeyOf(*_dir); }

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

Database::Directory* Database::findDir(const std::string& dir) const {
  if (dir.empty()) return _dir;
  GenericData* item =
      dir.front() == '/' ? _data->lookup(dir) : _data->lookup(_dir->path(), _dir->pathHash(), dir);
  return item == nullptr ? nullptr : item->asDirectory();
}

Database::GenericData* Database::findData(Directory*& dir, std::string& leaf,
                                          bool followLinks) const {
  // A name is never empty and holds no "/": anything else names no child.
  if (leaf.empty() || leaf.find('/') != std::string::npos) return nullptr;
  GenericData* item = _data->lookup(dir->path(), dir->pathHash(), leaf);
  for (int hop = 0; item != nullptr && followLinks && item->indirection() != nullptr; ++hop) {
    if (hop == kMaxLinkHops) return nullptr;
    std::string targetDir;
    std::string targetLeaf;
    split(*item->indirection(), targetDir, targetLeaf);
    GenericData* target = targetDir.empty() ? nullptr : _data->lookup(targetDir);
    Directory* targetDirectory = target == nullptr ? nullptr : target->asDirectory();
    if (targetDirectory == nullptr || targetLeaf.empty()) return nullptr;
    item = _data->lookup(targetDirectory->path(), targetDirectory->pathHash(), targetLeaf);
    dir = targetDirectory;
    leaf = targetLeaf;
  }
  return item;
}

Database::GenericData* Database::resolve(const std::string& key) const {
  if (key.empty()) return nullptr;
  return key.front() == '/' ? _data->lookup(key)
                            : _data->lookup(_dir->path(), _dir->pathHash(), key);
}

std::string Database::absoluteKey(const std::string& key) const {
  return !key.empty() && key.front() == '/' ? key : _dir->path() + key;
}

// Destroys every item below the root and empties the index; the root stays.
void Database::destroyTree() {
  Directory* root = rootDirectory();
  _data->clear();
  for (Table<GenericData>::Entry* child : root->_children) destroyNode(child);
  root->_children.clear();
  _data->insert("/", root);
}

void Database::clear() {
  destroyTree();
  // Nothing is left in the pool: give its memory back.
  storeMemory().reset();
}

void Database::rebuild(const std::function<void()>& fill) {
  Directory* root = rootDirectory();
  // A tree is mostly rebuilt from a file much like the one it replaces: start the new index
  // at the old one's size, so that it need not grow step by step.
  Table<GenericData> previousIndex(_data->size());
  std::vector<Table<GenericData>::Entry*> previousChildren;
  previousIndex.swap(*_data);
  previousChildren.swap(root->_children);
  _data->insert("/", root);
  try {
    fill();
  } catch (...) {
    // The previous tree still lives in the pool: destroy the new one only.
    destroyTree();
    _data->swap(previousIndex);
    root->_children.swap(previousChildren);
    throw;
  }
  previousIndex.clear();
  for (Table<GenericData>::Entry* child : previousChildren) destroyNode(child);
}

Database::Directory* Database::parentOf(const std::string& path, std::size_t end, const char* verb,
                                        const std::string& key) {
  // Walk down what exists; a value in the way is met before anything is created, so a
  // refused write changes nothing. A relative key starts from this handle's directory.
  const bool relative = key.empty() || key.front() != '/';
  Directory* directory = relative ? _dir : rootDirectory();
  std::size_t begin = relative ? _dir->path().size() : 1;
  while (begin < end) {
    const std::size_t stop = std::min(path.find('/', begin), end);
    GenericData* child =
        _data->lookup(directory->path(), directory->pathHash(), path.data() + begin, stop - begin);
    if (child == nullptr) break;
    directory = child->asDirectory();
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
    Table<GenericData>::Entry* entry = makeNode<Directory>(
        *directory, name, length, Table<GenericData>::hash(directory->pathHash(), name, length),
        directory->path() + std::string(name, length) + "/");
    _data->link(entry);
    directory->_children.push_back(entry);
    directory = static_cast<Directory*>(entry->item);
    begin = stop + 1;
  }
  return directory;
}

void Database::mkdir(const std::string& key) {
  const std::string path = absoluteKey(key);
  if (path == "/") return;
  if (!isWritableKey(path)) throw NotFound(cwd(), "mkdir: invalid key " + key);
  parentOf(path, path.size(), "mkdir", key);
}

template <class ItemType, class Value>
void Database::store(const std::string& key, Value&& value) {
  Directory* parent = _dir;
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
  const std::string& prefix = parent->path();
  const std::uint64_t h = Table<GenericData>::hash(parent->pathHash(), leaf, leafLength);
  Table<GenericData>::Entry* entry =
      _data->findEntry(h, prefix.data(), prefix.size(), leaf, leafLength);
  if (entry == nullptr) {
    entry = makeNode<ItemType>(*parent, leaf, leafLength, h, std::forward<Value>(value));
    _data->link(entry);
    parent->_children.push_back(entry);
    return;
  }
  if (entry->item->asDirectory() != nullptr) {
    throw WrongType(cwd(), "set: " + key + ", found: Directory");
  }
  if (sizeof(ItemType) <= itemRoom(*entry)) {
    // The new value fits where the old one was: replace it in its block.
    GenericData* old = entry->item;
    old->~GenericData();
    entry->item = new (old) ItemType(std::forward<Value>(value));
    return;
  }
  Table<GenericData>::Entry* replacement =
      makeNode<ItemType>(*parent, leaf, leafLength, h, std::forward<Value>(value));
  _data->unlink(entry);
  _data->link(replacement);
  std::replace(parent->_children.begin(), parent->_children.end(), entry, replacement);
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
  const std::string path = absoluteKey(key);
  if (path == "/") throw WrongType(cwd(), "remove: the root directory cannot be removed");
  GenericData* item = isWritableKey(path) ? _data->lookup(path) : nullptr;
  if (item == nullptr) return;
  const std::size_t slash = path.rfind('/');
  Directory* parent =
      _data->lookup(slash == 0 ? std::string("/") : path.substr(0, slash))->asDirectory();
  auto& siblings = parent->_children;
  const auto node =
      std::find_if(siblings.begin(), siblings.end(),
                   [item](const Table<GenericData>::Entry* e) { return e->item == item; });
  Table<GenericData>::Entry* entry = *node;
  siblings.erase(node);
  // The whole subtree leaves the index before its nodes are destroyed.
  std::vector<Table<GenericData>::Entry*> pending{entry};
  while (!pending.empty()) {
    Table<GenericData>::Entry* current = pending.back();
    pending.pop_back();
    _data->unlink(current);
    if (Directory* directory = current->item->asDirectory()) {
      pending.insert(pending.end(), directory->_children.begin(), directory->_children.end());
    }
  }
  destroyNode(entry);
}
