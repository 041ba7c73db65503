#pragma once
// The setting strings that stand for enumerators in the settings tree.

namespace cosim {

/// One enumerator and the exact setting string that selects it.
template <class Enum>
struct SettingString {
  Enum value;
  const char* text;
};

}  // namespace cosim
