// Adding items to a new tree from the top down: what a loader does, one name at a time.

#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "StoreNodes.h"
#include "TreeState.h"
#include "vorn/Database.h"

namespace {

using vorn::kernel::Entry;
using vorn::kernel::Index;

std::uint64_t childHash(const Database::Directory& parent, std::string_view name) {
  return Index::hash(parent.pathHash(), name.data(), name.size());
}

Entry* childEntry(const Database::Table<Database::GenericData>& index,
                  const Database::Directory& parent, std::string_view name, std::uint64_t hash) {
  const std::string& prefix = parent.path();
  return index.findEntry(hash, prefix.data(), prefix.size(), name.data(), name.size());
}

}  // namespace

Database::Directory* Database::Filler::root() { return vorn::kernel::rootDirectory(); }

bool Database::Filler::holds(const Directory& parent, std::string_view name) {
  return childEntry(*_data, parent, name, childHash(parent, name)) != nullptr;
}

template <class ItemType, class Value>
Database::GenericData* Database::Filler::add(Directory& parent, std::string_view name,
                                             Value&& value) {
  if (name.empty() || std::memchr(name.data(), '/', name.size()) != nullptr) {
    throw NotFound(parent.path(), "add: invalid name " + std::string(name));
  }
  const std::uint64_t hash = childHash(parent, name);
  if (childEntry(*_data, parent, name, hash) != nullptr) {
    throw WrongType(parent.path(), "add: " + std::string(name) + " exists already");
  }
  Entry* entry = vorn::kernel::makeNode<ItemType>(parent, name.data(), name.size(), hash,
                                                  std::forward<Value>(value));
  try {
    _data->link(entry);
  } catch (...) {
    vorn::kernel::destroyNode(entry);
    throw;
  }
  try {
    parent._children.push_back(entry);
  } catch (...) {
    _data->unlink(entry);
    vorn::kernel::destroyNode(entry);
    throw;
  }
  return entry->item;
}

Database::Directory* Database::Filler::addDirectory(Directory& parent, std::string_view name) {
  std::string path;
  path.reserve(parent.path().size() + name.size() + 1);
  path.append(parent.path()).append(name).push_back('/');
  return static_cast<Directory*>(add<Directory>(parent, name, std::move(path)));
}

template <class T>
void Database::Filler::addValue(Directory& parent, std::string_view name, T value) {
  add<Data<T>>(parent, name, std::move(value));
}

void Database::Filler::addLink(Directory& parent, std::string_view name, std::string target) {
  if (!vorn::kernel::isWritableKey(target)) {
    throw NotFound(parent.path(), "add: " + std::string(name) + ", invalid target " + target);
  }
  add<Link>(parent, name, std::move(target));
}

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
