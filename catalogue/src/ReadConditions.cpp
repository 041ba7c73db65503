// Whether the current settings tree needs a key: the tests of its read condition, evaluated
// on the settings they name.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "cosim/SettingsCatalogue.h"
#include "vorn/Database.h"

namespace cosim::settings {

namespace {

// The store gives up on a chain of links long before this; so does the test.
constexpr int kMaxLinks = 64;

// The concrete place of "testPattern" for the key at "path" of "keyPattern": the levels that
// the two patterns share take the path's names.
std::string testedPath(std::string_view testPattern, std::string_view keyPattern,
                       std::string_view path) {
  const std::vector<std::string_view> test = patternLevels(testPattern);
  const std::vector<std::string_view> key = patternLevels(keyPattern);
  const std::vector<std::string_view> names = patternLevels(path);
  std::string place;
  bool shared = true;
  for (std::size_t i = 0; i < test.size(); ++i) {
    shared = shared && i < key.size() && i < names.size() && test[i] == key[i];
    place += '/';
    place += shared ? names[i] : test[i];
  }
  return place;
}

// The value that "item" holds as a T, when its type name is "typeName" ("bool", "string"): the
// name tells the stored type, across the kernel library's boundary too.
template <class T>
const T* valueOf(const Database::GenericData& item, std::string_view typeName) {
  if (item.type() != typeName) return nullptr;
  return &static_cast<const Database::Data<T>&>(item).value();
}

// The setting at "path" as JSON ("true", "\"Transient\""), links followed; empty when it is
// absent or neither a string nor true or false.
std::string jsonValueAt(std::string path) {
  const Database root;
  for (int links = 0; links < kMaxLinks; ++links) {
    const Database::GenericData* item = nullptr;
    try {
      item = root.item(path);
    } catch (const Database::Exception&) {
      return "";  // a link on the way leads nowhere
    }
    if (item == nullptr) return "";
    if (const std::string* target = item->indirection()) {
      path = *target;
      continue;
    }
    if (const bool* flag = valueOf<bool>(*item, "bool")) return *flag ? "true" : "false";
    if (const std::string* text = valueOf<std::string>(*item, "string")) return "\"" + *text + "\"";
    return "";
  }
  return "";
}

}  // namespace

std::vector<DecidingSetting> decidingSettings(std::string_view path) {
  std::vector<DecidingSetting> deciding;
  const SettingKey* key = findSettingKey(path);
  if (key == nullptr) return deciding;
  for (const SettingTest& test : key->condition.tests) {
    deciding.push_back({testedPath(test.key, key->pattern, path), &test});
  }
  return deciding;
}

bool testsPassHere(const std::vector<SettingTest>& tests, std::string_view path) {
  const SettingKey* key = findSettingKey(path);
  if (key == nullptr) return true;
  for (const SettingTest& test : tests) {
    const bool holds = jsonValueAt(testedPath(test.key, key->pattern, path)) == test.value;
    if (holds != test.holds) return false;
  }
  return true;
}

bool isReadHere(std::string_view path) {
  const SettingKey* key = findSettingKey(path);
  return key == nullptr || testsPassHere(key->condition.tests, path);
}

std::string_view requirementName(const SettingKey& key) {
  if (!key.required) return "optional";
  return key.condition.text.empty() ? "required" : "required when read";
}

}  // namespace cosim::settings
