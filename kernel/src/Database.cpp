#include "vorn/Database.h"

#include <algorithm>
#include <typeinfo>

namespace {

// A link chain longer than this is taken for a cycle and resolves to nothing.
constexpr int kMaxLinkHops = 32;

const char kDirectoryTypeName[] = "Directory";
const char kLinkTypeName[] = "link";

std::unique_ptr<Database::Directory>& rootDirectory() {
  static std::unique_ptr<Database::Directory> root;
  return root;
}

Database::Table<Database::GenericData>* makeIndex() {
  static Database::Table<Database::GenericData> index;
  rootDirectory() = std::make_unique<Database::Directory>("/");
  index.insert("/", rootDirectory().get());
  return &index;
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
Database::Directory::~Directory() = default;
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

Database::Database() : _dir(rootDirectory().get()) {}

Database::Database(const std::string& path) : _dir(nullptr) {
  GenericData* item = path.empty() || path.front() != '/' ? nullptr : _data->lookup(path);
  _dir = item == nullptr ? nullptr : item->asDirectory();
  if (_dir == nullptr) throw NotFound(path, "no such directory");
}

Database::~Database() = default;

bool Database::exists(const std::string& key) const { return resolve(key) != nullptr; }

std::map<std::string, std::string> Database::getEntries() const {
  std::map<std::string, std::string> entries;
  for (const auto& [name, child] : _dir->_children) entries.emplace_hint(entries.end(), name, child->type());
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
    for (const auto& [name, child] : directory->_children) {
      if (Directory* sub = child->asDirectory()) {
        paths.push_back(indexKeyOf(*sub));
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
  GenericData* item = dir.front() == '/' ? _data->lookup(dir)
                                         : _data->lookup(_dir->path(), _dir->pathHash(), dir);
  return item == nullptr ? nullptr : item->asDirectory();
}

Database::GenericData* Database::findData(Directory*& dir, std::string& leaf,
                                          bool followLinks) const {
  auto child = dir->_children.find(leaf);
  if (child == dir->_children.end()) return nullptr;
  GenericData* item = child->second.get();
  for (int hop = 0; followLinks && item->indirection() != nullptr; ++hop) {
    if (hop == kMaxLinkHops) return nullptr;
    std::string targetDir;
    std::string targetLeaf;
    split(*item->indirection(), targetDir, targetLeaf);
    GenericData* target = targetDir.empty() ? nullptr : _data->lookup(targetDir);
    Directory* targetDirectory = target == nullptr ? nullptr : target->asDirectory();
    if (targetDirectory == nullptr) return nullptr;
    auto next = targetDirectory->_children.find(targetLeaf);
    if (next == targetDirectory->_children.end()) return nullptr;
    dir = targetDirectory;
    leaf = targetLeaf;
    item = next->second.get();
  }
  return item;
}

Database::GenericData* Database::resolve(const std::string& key) const {
  if (key.empty()) return nullptr;
  return key.front() == '/' ? _data->lookup(key) : _data->lookup(_dir->path(), _dir->pathHash(), key);
}

std::string Database::absoluteKey(const std::string& key) const {
  return !key.empty() && key.front() == '/' ? key : _dir->path() + key;
}

void Database::clear() {
  _data->clear();
  rootDirectory()->_children.clear();
  _data->insert("/", rootDirectory().get());
}

void Database::rebuild(const std::function<void()>& fill) {
  Directory* root = rootDirectory().get();
  Table<GenericData> previousIndex;
  std::map<std::string, std::unique_ptr<GenericData>> previousChildren;
  previousIndex.swap(*_data);
  previousChildren.swap(root->_children);
  _data->insert("/", root);
  try {
    fill();
  } catch (...) {
    clear();
    _data->swap(previousIndex);
    root->_children.swap(previousChildren);
    throw;
  }
}

void Database::mkdir(const std::string& key) {
  const std::string path = absoluteKey(key);
  if (path == "/") return;
  if (!isWritableKey(path)) throw NotFound(cwd(), "mkdir: invalid key " + key);
  Directory* directory = rootDirectory().get();
  std::size_t begin = 1;
  // Walk down; a value in the way is met before anything is created, so a refused mkdir
  // changes nothing.
  while (begin <= path.size()) {
    std::size_t end = path.find('/', begin);
    if (end == std::string::npos) end = path.size();
    const std::string name = path.substr(begin, end - begin);
    auto child = directory->_children.find(name);
    if (child == directory->_children.end()) {
      auto created = std::make_unique<Directory>(path.substr(0, end) + "/");
      Directory* sub = created.get();
      _data->insert(path.substr(0, end), sub);
      directory->_children.emplace(name, std::move(created));
      directory = sub;
    } else if (Directory* sub = child->second->asDirectory()) {
      directory = sub;
    } else {
      throw WrongType(cwd(), "mkdir: " + key + ", found: " + child->second->type() + " at " +
                                 path.substr(0, end));
    }
    begin = end + 1;
  }
}

template <class T>
void Database::set(const std::string& key, const T& value) {
  store(key, std::make_unique<Data<T>>(value));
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
  store(key, std::make_unique<Data<std::string>>(std::string(value)));
}

void Database::link(const std::string& key, const std::string& target) {
  if (!isWritableKey(target)) throw NotFound(cwd(), "link: " + key + ", invalid target " + target);
  store(key, std::make_unique<Link>(target));
}

void Database::store(const std::string& key, std::unique_ptr<GenericData> item) {
  const std::string path = absoluteKey(key);
  if (!isWritableKey(path)) throw NotFound(cwd(), "set: invalid key " + key);
  GenericData* existing = _data->lookup(path);
  if (existing != nullptr && existing->asDirectory() != nullptr) {
    throw WrongType(cwd(), "set: " + key + ", found: Directory");
  }
  const std::size_t slash = path.rfind('/');
  // A value where a parent directory should be: refuse before anything is created, naming
  // the key written rather than the parent that mkdir would name.
  for (std::size_t end = path.find('/', 1); end != std::string::npos && end <= slash;
       end = path.find('/', end + 1)) {
    GenericData* ancestor = _data->lookup(path.substr(0, end));
    if (ancestor == nullptr) break;
    if (ancestor->asDirectory() == nullptr) {
      throw WrongType(cwd(), "set: " + key + ", found: " + ancestor->type() + " at " +
                                 path.substr(0, end));
    }
  }
  if (slash > 0) mkdir(path.substr(0, slash));
  Directory* parent = _data->lookup(slash == 0 ? std::string("/") : path.substr(0, slash))->asDirectory();
  GenericData* stored = item.get();
  parent->_children[path.substr(slash + 1)] = std::move(item);
  _data->insert(path, stored);
}

void Database::remove(const std::string& key) {
  const std::string path = absoluteKey(key);
  if (path == "/") throw WrongType(cwd(), "remove: the root directory cannot be removed");
  GenericData* item = isWritableKey(path) ? _data->lookup(path) : nullptr;
  if (item == nullptr) return;
  // Drop the index entries of the whole subtree before the items themselves go.
  std::vector<std::pair<std::string, GenericData*>> pending{{path, item}};
  while (!pending.empty()) {
    auto [itemKey, current] = pending.back();
    pending.pop_back();
    _data->erase(itemKey);
    if (Directory* directory = current->asDirectory()) {
      for (const auto& [name, child] : directory->_children) {
        pending.emplace_back(itemKey + "/" + name, child.get());
      }
    }
  }
  const std::size_t slash = path.rfind('/');
  GenericData* parent = _data->lookup(slash == 0 ? std::string("/") : path.substr(0, slash));
  parent->asDirectory()->_children.erase(path.substr(slash + 1));
}
