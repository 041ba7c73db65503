#pragma once
// Conversion of setting strings to enumerators: whole, byte for byte, case-sensitive.

#include <array>
#include <cstddef>
#include <cstring>
#include <string>
#include <utility>

#include "access/SettingsPaths.h"
#include "cosim/SettingString.h"

namespace cosim {

/// The entry of "table" whose text is exactly "value", or null.
template <class Enum, std::size_t N>
const SettingString<Enum>* findSettingString(const std::array<SettingString<Enum>, N>& table,
                                             const std::string& value) {
  for (const SettingString<Enum>& entry : table) {
    // The first byte turns most entries away before the whole text is measured and compared;
    // value[0] of an empty string is its terminating NUL.
    if (value[0] != entry.text[0]) continue;
    const std::size_t length = std::char_traits<char>::length(entry.text);
    if (value.size() == length && std::memcmp(value.data(), entry.text, length) == 0) return &entry;
  }
  return nullptr;
}

/// "directory" + "/" + "key", or "key" alone for no directory: the key that a setting was read
/// from, for an error that names it.
inline std::string settingKeyText(const SettingsPath& directory, const SettingsPath& key) {
  return directory.empty() ? key.str() : directory.str() + "/" + key.str();
}

/// Throws UnsupportedSettingString "errorText" directly followed by "value", read from "key"
/// (empty when the string was given alone).
[[noreturn]] inline void refuseSettingString(const char* errorText, const std::string& value,
                                             std::string key) {
  throw vorn::UnsupportedSettingString(errorText + value, std::move(key), value);
}

/// The enumerator that "value" selects. Throws UnsupportedSettingString, a std::runtime_error,
/// with "errorText" directly followed by "value" when no entry matches.
template <class Enum, std::size_t N>
Enum fromSettingString(const std::array<SettingString<Enum>, N>& table, const std::string& value,
                       const char* errorText) {
  const SettingString<Enum>* entry = findSettingString(table, value);
  if (entry == nullptr) refuseSettingString(errorText, value, std::string());
  return entry->value;
}

/// As above, for a value read from "key" under "directory", which the error names.
template <class Enum, std::size_t N>
Enum fromSettingString(const std::array<SettingString<Enum>, N>& table, const std::string& value,
                       const char* errorText, const SettingsPath& directory,
                       const SettingsPath& key) {
  const SettingString<Enum>* entry = findSettingString(table, value);
  if (entry == nullptr) refuseSettingString(errorText, value, settingKeyText(directory, key));
  return entry->value;
}

}  // namespace cosim
