#pragma once
// The whole settings tree as text, one entry per item, read with the store's own walk: two
// trees are the same exactly when their snapshots are equal.

#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "vorn/Database.h"

namespace cosim::testing {

namespace detail {

template <class T>
bool holds(const Database::GenericData& item) {
  static const Database::Data<T> probe{T()};
  return std::strcmp(item.type(), probe.type()) == 0;
}

template <class T>
const T& valueOf(const Database::GenericData& item) {
  return static_cast<const Database::Data<T>&>(item).value();
}

// Doubles by their bits, so that a value that reads back a little off is seen.
inline std::string bitsOf(double value) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return std::to_string(bits);
}

inline std::string render(const Database::GenericData& item) {
  std::string text = std::string(item.type()) + ":";
  if (const Database::Key* target = item.indirection()) return text + *target;
  if (holds<std::string>(item)) return text + valueOf<std::string>(item);
  if (holds<bool>(item)) return text + (valueOf<bool>(item) ? "true" : "false");
  if (holds<int>(item)) return text + std::to_string(valueOf<int>(item));
  if (holds<double>(item)) return text + bitsOf(valueOf<double>(item));
  if (holds<std::vector<std::string>>(item)) {
    for (const std::string& value : valueOf<std::vector<std::string>>(item)) text += value + "|";
  } else if (holds<std::vector<int>>(item)) {
    for (int value : valueOf<std::vector<int>>(item)) text += std::to_string(value) + "|";
  } else if (holds<std::vector<double>>(item)) {
    for (double value : valueOf<std::vector<double>>(item)) text += bitsOf(value) + "|";
  }
  return text;
}

inline void walk(const std::string& directory, std::map<std::string, std::string>& items) {
  const std::string prefix = directory == "/" ? "/" : directory + "/";
  for (const auto& entry : Database(directory).getEntries()) {
    const std::string key = prefix + entry.first;
    const Database::GenericData* item = Database().item(key);
    items[key] = render(*item);
    // A link to a directory is listed as one but is an item of its own: not walked into.
    if (entry.second == "Directory" && item->indirection() == nullptr) walk(key, items);
  }
}

}  // namespace detail

inline std::map<std::string, std::string> snapshotTree() {
  std::map<std::string, std::string> items;
  detail::walk("/", items);
  return items;
}

}  // namespace cosim::testing
