#pragma once
// Conversions between an interface side and its setting string "One" or "Two".

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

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

/// The most interfaces that readServerInterfaces takes at once: enough for the misses of a
/// group to overlap, few enough for what it fetched to stay in the nearest cache.
inline constexpr std::size_t kServerInterfaceGroup = 16;

/// isServerInterface of each of "interfaceNames"[first, last) (at most kServerInterfaceGroup),
/// into "answers", read as a group: the keys of all are fetched from memory together, so that
/// a scan over many interfaces waits for memory a few times a group rather than a few times an
/// interface. An answer is empty where the group cannot tell (a value missing, of another
/// type or reached through a link, a type string that names no type): isServerInterface then
/// reads that interface as always and says what is wrong.
void readServerInterfaces(const std::vector<std::string>& interfaceNames, std::size_t first,
                          std::size_t last, std::optional<bool>* answers);

}  // namespace cosim
