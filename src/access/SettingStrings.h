#pragma once
// Conversion of setting strings to enumerators: whole, byte for byte, case-sensitive.

#include <array>
#include <cstddef>
#include <cstring>
#include <stdexcept>
#include <string>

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

/// The enumerator that "value" selects. Throws std::runtime_error with "errorText" directly
/// followed by "value" when no entry matches.
template <class Enum, std::size_t N>
Enum fromSettingString(const std::array<SettingString<Enum>, N>& table, const std::string& value,
                       const char* errorText) {
  const SettingString<Enum>* entry = findSettingString(table, value);
  if (entry == nullptr) throw std::runtime_error(errorText + value);
  return entry->value;
}

}  // namespace cosim
