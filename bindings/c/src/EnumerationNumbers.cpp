// The checks of the enumerations' description, at compile time: every C enumerator has the
// number of its C++ enumerator, and within an enumeration no number and no setting string is
// given twice. A failing check does not compile.

#include <array>
#include <cstddef>
#include <string_view>

#include "cosim/CosimulationSettingsC.h"  // IWYU pragma: keep (the C enumerators)
#include "cosim/Enumerations.h"           // IWYU pragma: keep (expanded from the description)

namespace {

// Checks at compile time that paired C and C++ enumerators carry equal numbers, and produces no
// code that runs. The rest of the C interface relies on this: toC hands answers to C by casting
// through int, and participantTypeArgument and sideArgument take C numbers in as int, with no
// table of names between them. Each check is one COSIM_C_SAME line that calls same. Only listed
// pairs are compared, so a new enumerator needs its own line here.
template <class CEnum, class Enum>
constexpr bool same(CEnum cValue, Enum value) {
  // The two arguments have different enumeration types, so both go through int, the same path that
  // toC takes.
  return static_cast<int>(cValue) == static_cast<int>(value);
}

// The # operator turns both arguments into text as they are written, so a failing build names the
// exact pair that differs. The use supplies the closing semicolon.
#define COSIM_C_SAME(cValue, value) \
  static_assert(same(cValue, value), #cValue " differs from " #value)

template <class Value, std::size_t N>
constexpr bool allDistinct(const std::array<Value, N>& values) {
  for (std::size_t i = 0; i < N; ++i) {
    for (std::size_t j = i + 1; j < N; ++j) {
      if (values[i] == values[j]) return false;
    }
  }
  return true;
}

template <class Enum, std::size_t N>
constexpr std::array<std::string_view, N> textsOf(
    const std::array<cosim::SettingString<Enum>, N>& table) {
  std::array<std::string_view, N> texts{};
  for (std::size_t i = 0; i < N; ++i) texts[i] = table[i].text;
  return texts;
}

#define COSIM_VALUE(enumerator, number, cEnumerator, text) \
  COSIM_C_SAME(cEnumerator, Enum::enumerator);
#define COSIM_VALUE_WITHOUT_STRING(enumerator, number, cEnumerator) \
  COSIM_C_SAME(cEnumerator, Enum::enumerator);
#define COSIM_ENUMERATION(space, Type, cType, table, values) \
  namespace Type##Checks {                                   \
    using Enum = space::Type;                                \
    values                                                   \
  }
#include "cosim/Enumerations.def"
#undef COSIM_ENUMERATION
#undef COSIM_VALUE_WITHOUT_STRING
#undef COSIM_VALUE

// The numbers of every value, those without a setting string too.
#define COSIM_VALUE(enumerator, number, cEnumerator, text) number,
#define COSIM_VALUE_WITHOUT_STRING(enumerator, number, cEnumerator) number,
#define COSIM_ENUMERATION(space, Type, cType, table, values)                      \
  static_assert(allDistinct(std::array{values}), #Type ": a number given twice"); \
  static_assert(allDistinct(textsOf(cosim::table)), #Type ": a setting string given twice");
#include "cosim/Enumerations.def"
#undef COSIM_ENUMERATION
#undef COSIM_VALUE_WITHOUT_STRING
#undef COSIM_VALUE

}  // namespace
