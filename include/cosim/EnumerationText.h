#pragma once
// The setting string of every enumeration value, and printing by it: header-only, from the
// tables of cosim/Enumerations.h, so that the library exports nothing for it.

#include <array>
#include <cstddef>
#include <ostream>
#include <string>
#include <type_traits>
#include <utility>

#include "cosim/Enumerations.h"
#include "cosim/SettingString.h"

namespace cosim {

namespace detail {

// A value that no table entry names (a cast number) shows as its number.
template <class Enum, std::size_t N>
std::string settingText(const std::array<SettingString<Enum>, N>& table, Enum value) {
  for (const SettingString<Enum>& entry : table) {
    if (entry.value == value) return entry.text;
  }
  return std::to_string(static_cast<int>(value));
}

}  // namespace detail

/// The table of setting strings of each enumeration, found by the enumeration's type.
#define COSIM_ENUMERATION(space, Type, cType, table, values) \
  constexpr const auto& settingStringsOf(space::Type) { return table; }
#include "cosim/Enumerations.def"
#undef COSIM_ENUMERATION

/// The setting string of "value" ("CFD-SRV", "Quasi-Newton"); a value without one gives its
/// number.
template <class Enum, class = decltype(settingStringsOf(std::declval<Enum>()))>
std::string toString(Enum value) {
  return detail::settingText(settingStringsOf(value), value);
}

/// Each enumeration prints as its setting string.
template <class Enum, class = std::enable_if_t<std::is_enum_v<Enum>>,
          class = decltype(toString(std::declval<Enum>()))>
std::ostream& operator<<(std::ostream& out, Enum value) {
  return out << toString(value);
}

}  // namespace cosim

// The enumerations of namespace vorn print from there, where argument-dependent lookup
// finds their operators.
namespace vorn {

template <class Enum, class = std::enable_if_t<std::is_enum_v<Enum>>,
          class = decltype(cosim::toString(std::declval<Enum>()))>
std::ostream& operator<<(std::ostream& out, Enum value) {
  return out << cosim::toString(value);
}

}  // namespace vorn
