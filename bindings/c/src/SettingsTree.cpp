// Filling the settings tree from C: clear, mkdir, the seven value types, link and remove; and
// the listing of a directory's members.

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "Answers.h"
#include "Boundary.h"
#include "cosim/CosimulationSettingsC.h"
#include "cosim/SettingsCatalogue.h"
#include "vorn/Database.h"

namespace {

using cosim::c::guard;
using cosim::c::nameArgument;
using cosim::c::requirePointer;

// Lets C callers fill and list the settings tree. Each entry point runs inside guard, converts its
// C strings and arrays to C++ values, where null pointers are refused, and then acts on the tree
// through a short-lived Database handle or, for single numbers, through setNumber. No handle
// outlives its call, so calls share nothing here but the tree itself.
template <class T>
cosim_status setValue(const char* function, const char* key, const T& value) {
  return guard(function, [&] { Database().set(nameArgument(key, "key"), value); });
}

// "count" items at "values", which may be null only when there are none.
template <class T>
std::vector<T> arrayArgument(const T* values, std::size_t count) {
  if (count > 0) requirePointer(values, "values");
  return count > 0 ? std::vector<T>(values, values + count) : std::vector<T>();
}

// The caller passes its own __func__, since here that name would be setArray's and would appear in
// error messages.
template <class T>
cosim_status setArray(const char* function, const char* key, const T* values, std::size_t count) {
  return guard(function, [&] {
    // Converted in its own statement because the order in which function arguments are evaluated
    // is not fixed; a null key is thus reported before null values.
    const std::string path = nameArgument(key, "key");
    Database().set(path, arrayArgument(values, count));
  });
}

}  // namespace

extern "C" {

cosim_status cosim_settings_clear(void) {
  return guard(__func__, [] { Database::clear(); });
}

cosim_status cosim_settings_mkdir(const char* key) {
  return guard(__func__, [&] { Database().mkdir(nameArgument(key, "key")); });
}

// Numbers follow the catalogue's number rule, as a settings file's do.
cosim_status cosim_settings_set_int(const char* key, int value) {
  return guard(__func__, [&] { cosim::settings::setNumber(nameArgument(key, "key"), value); });
}

cosim_status cosim_settings_set_double(const char* key, double value) {
  return guard(__func__, [&] { cosim::settings::setNumber(nameArgument(key, "key"), value); });
}

// A bool goes straight to Database::set and does not pass through setNumber.
cosim_status cosim_settings_set_bool(const char* key, bool value) {
  return setValue(__func__, key, value);
}

cosim_status cosim_settings_set_string(const char* key, const char* value) {
  return guard(__func__, [&] {
    const std::string path = nameArgument(key, "key");
    Database().set(path, nameArgument(value, "value"));
  });
}

cosim_status cosim_settings_set_strings(const char* key, const char* const* values, size_t count) {
  return guard(__func__, [&] {
    const std::string path = nameArgument(key, "key");
    std::vector<std::string> strings;
    // The loop runs over a copy of the pointers. Every item is converted before set is called, so
    // a null among them stores nothing.
    for (const char* value : arrayArgument(values, count)) {
      strings.push_back(nameArgument(value, "values item"));
    }
    Database().set(path, strings);
  });
}

// Arrays keep the element type of the pointer and, unlike single numbers, do not go through
// setNumber.
cosim_status cosim_settings_set_ints(const char* key, const int* values, size_t count) {
  return setArray(__func__, key, values, count);
}

cosim_status cosim_settings_set_doubles(const char* key, const double* values, size_t count) {
  return setArray(__func__, key, values, count);
}

cosim_status cosim_settings_link(const char* key, const char* target) {
  return guard(__func__, [&] {
    const std::string path = nameArgument(key, "key");
    Database().link(path, nameArgument(target, "target"));
  });
}

cosim_status cosim_settings_remove(const char* key) {
  return guard(__func__, [&] { Database().remove(nameArgument(key, "key")); });
}

cosim_status cosim_settings_list(const char* path, cosim_list** names, cosim_list** kinds) {
  return guard(__func__, [&] {
    // An empty path becomes "/", "a/b" becomes "/a/b", and "/a" stays as it is.
    std::string directory = nameArgument(path, "path");
    // A handle opens absolute paths only; the C interface's keys may be relative to the root.
    if (directory.empty() || directory.front() != '/') directory.insert(0, "/");
    // Both answers are built before the tree is read, so a null out-parameter is refused early and
    // both lists stay null if the reading throws.
    const cosim::c::ListAnswer namesAnswer(names);
    const cosim::c::ListAnswer kindsAnswer(kinds);
    std::vector<std::string> memberNames;
    std::vector<std::string> memberKinds;
    // Each pass appends to both vectors, so the item at an index in kinds belongs to the name at
    // that index.
    for (const auto& [name, kind] : Database(directory).getEntries()) {
      memberNames.push_back(name);
      memberKinds.push_back(kind);
    }
    namesAnswer.deliver(std::move(memberNames));
    kindsAnswer.deliver(std::move(memberKinds));
  });
}

}  // extern "C"
