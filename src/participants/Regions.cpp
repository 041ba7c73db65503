/*
 * Reads the properties of a single region, found by its participant's name and its own. Topology
 * and discretization are stored as strings and converted through tables, and an unsupported string
 * throws; the display name is returned as stored.
 */
#include "cosim/Regions.h"

#include <string>

#include "access/SettingStrings.h"
#include "access/Settings.h"
#include "access/SettingsPaths.h"
#include "participants/RegionConversion.h"

namespace cosim {

namespace {

// The prefix names getRegionDiscretizationEnum even when the string was read by
// getRegionDiscretization, so both report a bad string with the same opening words.
constexpr char kUnsupportedDiscretization[] =
    "getRegionDiscretizationEnum: unsupported region discretization type ";

}  // namespace

vorn::RegionDiscretizationType getRegionDiscretizationEnum(const std::string& value) {
  return fromSettingString(kRegionDiscretizationSettings, value, kUnsupportedDiscretization);
}

std::string getRegionDisplayName(const std::string& participantName,
                                 const std::string& regionName) {
  return readSetting<std::string>(regionPath(participantName, regionName), "DisplayName");
}

Topology getRegionTopology(const std::string& participantName, const std::string& regionName) {
  // Kept in a local because both the read and the error message need it. Its views refer to the
  // two name parameters, which last until the call returns.
  const SettingsPath region = regionPath(participantName, regionName);
  return fromSettingString(kTopologySettings, readSetting<std::string>(region, "Topology"),
                           "getRegionTopology: unsupported topology ", region, "Topology");
}

vorn::RegionDiscretizationType getRegionDiscretization(const std::string& participantName,
                                                       const std::string& regionName) {
  const SettingsPath region = regionPath(participantName, regionName);
  // The table is used directly instead of through getRegionDiscretizationEnum, which receives just
  // the string and so could not name the region and key in its message.
  return fromSettingString(kRegionDiscretizationSettings,
                           readSetting<std::string>(region, "RegionDiscretizationType"),
                           kUnsupportedDiscretization, region, "RegionDiscretizationType");
}

}  // namespace cosim
