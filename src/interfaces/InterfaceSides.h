#pragma once
// Conversions between an interface side and its setting string "One" or "Two".

#include <string>

#include "access/SettingsPaths.h"
#include "cosim/Interfaces.h"

namespace cosim {

/// "One" or "Two". Throws std::runtime_error ending in the side's decimal value for any
/// other side.
std::string getInterfaceSideString(vorn::InterfaceSide side);

/// The side of "One" or "Two"; throws std::runtime_error for any other string.
vorn::InterfaceSide getInterfaceSideEnum(const std::string& value);

/// The side of the setting string at "key" under "directory"; another string throws as
/// getInterfaceSideEnum, naming the key.
vorn::InterfaceSide readInterfaceSide(const SettingsPath& directory, const SettingsPath& key);

/// The key of a per-side value of an interface: "Side" + side string + "suffix", in pieces.
/// Throws as getInterfaceSideString for an unsupported side.
SettingsPath interfaceSideKey(vorn::InterfaceSide side, const char* suffix);

}  // namespace cosim
