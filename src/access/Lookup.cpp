// The typed lookup of a value through a store handle.

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "access/TypeName.h"
#include "vorn/Database.h"

namespace {

bool holds(const Database::GenericData& item, const char* wanted) {
  return std::strcmp(item.type(), wanted) == 0;
}

}  // namespace

template <class T>
const T& Database::find(const std::string& key) {
  const char* wanted = cosim::typeName<T>();
  // The directory walk, with the message for a directory that holds no such item.
  auto walk = [&](const std::string& missingItem) {
    std::string dir;
    std::string leaf;
    split(key, dir, leaf);
    Directory* directory = findDir(dir);
    if (directory == nullptr) {
      const std::string message = std::string("directory, find<") + wanted + ">: " + key;
      throw NotFound(cwd(), message);
    }
    GenericData* found = findData(directory, leaf, true);
    if (found == nullptr) throw NotFound(cwd(), missingItem);
    return found;
  };
  auto wrongType = [&]() {
    const std::string message =
        std::string("find<") + wanted + ">: " + key + ", found: " + type(key);
    return WrongType(cwd(), message);
  };

  // The index holds absolute keys only, so a relative key cannot be found as it stands; the
  // directory's path and the key are hashed on, without joining them into a new string. A
  // handle whose directory is gone raises NotFound here, whatever the key.
  const Directory* const current = directory();
  GenericData* item = !key.empty() && key.front() == '/' ? _data->lookup(key) : nullptr;
  if (item == nullptr) item = _data->lookup(current->path(), current->pathHash(), key);
  if (item == nullptr) item = walk("find: " + key);
  if (holds(*item, wanted)) return static_cast<Data<T>*>(item)->value();
  if (item->indirection() == nullptr) throw wrongType();

  // A link: walk to what it designates and check once more.
  item = walk(std::string("find<") + wanted + ">: " + key);
  if (holds(*item, wanted)) return static_cast<Data<T>*>(item)->value();
  throw wrongType();
}

template <class T>
const T* Database::indexedValue(const std::string_view* pieces, std::size_t count) {
  const Table<GenericData>::Entry* entry = _data->findEntry(pieces, count);
  if (entry == nullptr || !holds(*entry->item, cosim::typeName<T>())) return nullptr;
  return &static_cast<const Data<T>*>(entry->item)->value();
}

template <class T>
const T* Database::indexedValue(const char* key, std::size_t length, std::uint64_t hash) {
  const Table<GenericData>::Entry* entry = _data->findEntry(hash, key, length, nullptr, 0);
  if (entry == nullptr) return nullptr;
  // A value of type T names its type with the store's own text, so the same address settles
  // it; only another kind of item needs the texts compared.
  const char* stored = entry->item->type();
  if (stored != storedTypeName(static_cast<const T*>(nullptr)) &&
      std::strcmp(stored, cosim::typeName<T>()) != 0) {
    return nullptr;
  }
  return &static_cast<const Data<T>*>(entry->item)->value();
}

template const int* Database::indexedValue<int>(const std::string_view*, std::size_t);
template const double* Database::indexedValue<double>(const std::string_view*, std::size_t);
template const std::string* Database::indexedValue<std::string>(const std::string_view*,
                                                                std::size_t);
template const std::vector<std::string>* Database::indexedValue<std::vector<std::string>>(
    const std::string_view*, std::size_t);
template const bool* Database::indexedValue<bool>(const std::string_view*, std::size_t);
template const int* Database::indexedValue<int>(const char*, std::size_t, std::uint64_t);
template const double* Database::indexedValue<double>(const char*, std::size_t, std::uint64_t);
template const std::string* Database::indexedValue<std::string>(const char*, std::size_t,
                                                                std::uint64_t);
template const std::vector<std::string>* Database::indexedValue<std::vector<std::string>>(
    const char*, std::size_t, std::uint64_t);
template const bool* Database::indexedValue<bool>(const char*, std::size_t, std::uint64_t);

template const int& Database::find<int>(const std::string&);
template const double& Database::find<double>(const std::string&);
template const std::string& Database::find<std::string>(const std::string&);
template const std::vector<std::string>& Database::find<std::vector<std::string>>(
    const std::string&);
template const bool& Database::find<bool>(const std::string&);
