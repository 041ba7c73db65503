// The setting string of each enumeration's value for C, one function per enumeration, read
// from the enumeration's table of setting strings.

#include "cosim/CosimulationSettingsC.h"  // IWYU pragma: keep (the declarations)
#include "cosim/EnumerationText.h"        // IWYU pragma: keep (cosim::settingStringsOf)

namespace {

// The table's own text, which lives as long as the library; null for a number without one.
template <class Enum>
const char* settingOf(int number) {
  for (const auto& entry : cosim::settingStringsOf(Enum{})) {
    if (static_cast<int>(entry.value) == number) return entry.text;
  }
  return nullptr;
}

}  // namespace

#define COSIM_ENUMERATION(space, Type, cType, table, values) \
  extern "C" const char* cType##_setting(int value) { return settingOf<space::Type>(value); }
#include "cosim/Enumerations.def"
#undef COSIM_ENUMERATION
