/*
 * Converts interface sides to their setting strings and back through one table, so both directions
 * agree on the spelling. The side string also forms part of the per-side keys, which makes an
 * unsupported side fail while the key is being built.
 */
#include "interfaces/InterfaceSides.h"

#include <stdexcept>
#include <string>

#include "access/SettingStrings.h"
#include "access/Settings.h"

namespace cosim {

namespace {

constexpr char kUnsupportedSide[] = "getInterfaceSideEnum: unsupported side ";

const char* sideText(vorn::InterfaceSide side) {
  for (const SettingString<vorn::InterfaceSide>& entry : kInterfaceSideSettings) {
    if (entry.value == side) return entry.text;
  }
  throw std::runtime_error("getInterfaceSideString: unsupported side " +
                           std::to_string(static_cast<int>(side)));
}

}  // namespace

std::string getInterfaceSideString(vorn::InterfaceSide side) { return sideText(side); }

vorn::InterfaceSide getInterfaceSideEnum(const std::string& value) {
  return fromSettingString(kInterfaceSideSettings, value, kUnsupportedSide);
}

vorn::InterfaceSide readInterfaceSide(const SettingsPath& directory, const SettingsPath& key) {
  return fromSettingString(kInterfaceSideSettings, readSetting<std::string>(directory, key),
                           kUnsupportedSide, directory, key);
}

SettingsPath interfaceSideKey(vorn::InterfaceSide side, const char* suffix) {
  // The path keeps views, so it takes the table's own text; a temporary string from
  // getInterfaceSideString would be gone on return. Side One with "Regions" reads
  // "SideOneRegions".
  return {"Side", sideText(side), suffix};
}

}  // namespace cosim
