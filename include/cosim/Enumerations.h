#pragma once
// The enumerations of the queries and the setting-string table of each, expanded from their
// one description in cosim/Enumerations.def. The family headers include this one.

#include <array>

#include "cosim/SettingString.h"

// The macros write names, which take no parentheses.
// NOLINTBEGIN(bugprone-macro-parentheses)

// The enumerations of vorn are names of cosim too.
#define VORN_COSIM_ALIAS_vorn(Type) using Type = vorn::Type;
#define VORN_COSIM_ALIAS_cosim(Type)

#define COSIM_VALUE(enumerator, number, cEnumerator, text) enumerator = number,
#define COSIM_VALUE_WITHOUT_STRING(enumerator, number, cEnumerator) enumerator = number,
#define COSIM_ENUMERATION(space, Type, cType, table, values) \
  namespace space {                                          \
  enum class Type : int { values };                          \
  }                                                          \
  namespace cosim {                                          \
  VORN_COSIM_ALIAS_##space(Type)                             \
  }
#include "cosim/Enumerations.def"
#undef COSIM_ENUMERATION
#undef COSIM_VALUE_WITHOUT_STRING
#undef COSIM_VALUE
#undef VORN_COSIM_ALIAS_cosim
#undef VORN_COSIM_ALIAS_vorn

namespace cosim {

// Each table holds the values that a setting string selects, in the description's order.
#define COSIM_VALUE(enumerator, number, cEnumerator, text) \
  SettingString<Enum>{Enum::enumerator, text},
#define COSIM_VALUE_WITHOUT_STRING(enumerator, number, cEnumerator)
#define COSIM_ENUMERATION(space, Type, cType, table, values) \
  inline constexpr auto table = [] {                         \
    using Enum = space::Type;                                \
    return std::array{values};                               \
  }();
#include "cosim/Enumerations.def"
#undef COSIM_ENUMERATION
#undef COSIM_VALUE_WITHOUT_STRING
#undef COSIM_VALUE

}  // namespace cosim

// NOLINTEND(bugprone-macro-parentheses)
