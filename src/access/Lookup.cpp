// The typed lookup of a value through a store handle, and straight from the index.

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "access/Settings.h"
#include "access/TypeName.h"
#include "cosim/Export.h"
#include "vorn/Database.h"
#include "vorn/kernel/IndexRead.h"

namespace {

// Whether "item" holds a value of the type named "wanted". A value of that type names it with
// the store's own text, "stored", so the same address settles it; only another kind of item
// needs the texts compared.
bool holds(const Database::GenericData& item, const char* stored, const char* wanted) {
  const char* type = item.type();
  return type == stored || std::strcmp(type, wanted) == 0;
}

// The value of type T that "item" holds, or null for no item or another type.
template <class T>
const T* valueIn(const Database::GenericData* item) {
  if (item == nullptr || !holds(*item, Database::storedTypeName<T>(), cosim::typeName<T>())) {
    return nullptr;
  }
  return &static_cast<const Database::Data<T>*>(item)->value();
}

}  // namespace

template <class T>
const T& Database::find(const std::string& key) {
  using vorn::kernel::indexedItem;
  const char* wanted = cosim::typeName<T>();
  const char* stored = storedTypeName(static_cast<const T*>(nullptr));
  // The directory walk, with the message for a directory that holds no such item.
  auto walk = [&](const std::string& missingItem) {
    std::string dir;
    std::string leaf;
    split(key, dir, leaf);
    Directory* directory = findDir(dir);
    if (directory == nullptr) {
      const std::string message = std::string("directory, find<") + wanted + ">: " + key;
      throw NotFound(cwd(), message, key);
    }
    GenericData* found = findData(directory, leaf, true);
    if (found == nullptr) throw NotFound(cwd(), missingItem, key);
    return found;
  };
  auto wrongType = [&]() {
    const std::string found = type(key);
    const std::string message = std::string("find<") + wanted + ">: " + key + ", found: " + found;
    return WrongType(cwd(), message, key, wanted, found);
  };

  // The index holds absolute keys only, so a relative key cannot be found as it stands; the
  // directory's path and the key are hashed on, without joining them into a new string. A
  // handle whose directory is gone raises NotFound here, whatever the key.
  const Directory* const current = directory();
  GenericData* item = !key.empty() && key.front() == '/' ? indexedItem(key) : nullptr;
  if (item == nullptr) item = indexedItem(*current, key);
  if (item == nullptr) item = walk("find: " + key);
  if (holds(*item, stored, wanted)) return static_cast<Data<T>*>(item)->value();
  if (item->indirection() == nullptr) throw wrongType();

  // A link: walk to what it designates and check once more.
  item = walk(std::string("find<") + wanted + ">: " + key);
  if (holds(*item, stored, wanted)) return static_cast<Data<T>*>(item)->value();
  throw wrongType();
}

namespace cosim {

template <class T>
const T* indexedValue(const std::string_view* pieces, std::size_t count) {
  return valueIn<T>(vorn::kernel::indexedItem(pieces, count));
}

template <class T>
const T* indexedValue(const char* key, std::size_t length) {
  return valueIn<T>(vorn::kernel::indexedItem({key, length}));
}

template <class T>
const T* indexedValue(const char* key, std::size_t length, std::uint64_t hash) {
  return valueIn<T>(vorn::kernel::indexedItem({key, length}, hash));
}

template const int* indexedValue<int>(const std::string_view*, std::size_t);
template const double* indexedValue<double>(const std::string_view*, std::size_t);
template const std::string* indexedValue<std::string>(const std::string_view*, std::size_t);
template const std::vector<std::string>* indexedValue<std::vector<std::string>>(
    const std::string_view*, std::size_t);
template const bool* indexedValue<bool>(const std::string_view*, std::size_t);
template const int* indexedValue<int>(const char*, std::size_t);
template const double* indexedValue<double>(const char*, std::size_t);
template const std::string* indexedValue<std::string>(const char*, std::size_t);
template const std::vector<std::string>* indexedValue<std::vector<std::string>>(const char*,
                                                                                std::size_t);
template const bool* indexedValue<bool>(const char*, std::size_t);
template const int* indexedValue<int>(const char*, std::size_t, std::uint64_t);
template const double* indexedValue<double>(const char*, std::size_t, std::uint64_t);
template const std::string* indexedValue<std::string>(const char*, std::size_t, std::uint64_t);
template const std::vector<std::string>* indexedValue<std::vector<std::string>>(const char*,
                                                                                std::size_t,
                                                                                std::uint64_t);
template const bool* indexedValue<bool>(const char*, std::size_t, std::uint64_t);

}  // namespace cosim

// The five instances of the typed lookup, exported for every program that reads the tree
// through <vorn/Database.h>.
template VORN_COSIM_EXPORT const int& Database::find<int>(const std::string&);
template VORN_COSIM_EXPORT const double& Database::find<double>(const std::string&);
template VORN_COSIM_EXPORT const std::string& Database::find<std::string>(const std::string&);
template VORN_COSIM_EXPORT const std::vector<std::string>& Database::find<std::vector<std::string>>(
    const std::string&);
template VORN_COSIM_EXPORT const bool& Database::find<bool>(const std::string&);
