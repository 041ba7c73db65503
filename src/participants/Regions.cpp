#include "cosim/Regions.h"

#include <string>

#include "access/SettingStrings.h"
#include "access/Settings.h"
#include "access/SettingsPaths.h"
#include "participants/RegionConversion.h"

namespace cosim {

vorn::RegionDiscretizationType getRegionDiscretizationEnum(const std::string& value) {
  return fromSettingString(kRegionDiscretizationSettings, value,
                           "getRegionDiscretizationEnum: unsupported region discretization type ");
}

std::string getRegionDisplayName(const std::string& participantName,
                                 const std::string& regionName) {
  return readSetting<std::string>(regionPath(participantName, regionName), "DisplayName");
}

Topology getRegionTopology(const std::string& participantName, const std::string& regionName) {
  return fromSettingString(
      kTopologySettings,
      readSetting<std::string>(regionPath(participantName, regionName), "Topology"),
      "getRegionTopology: unsupported topology ");
}

vorn::RegionDiscretizationType getRegionDiscretization(const std::string& participantName,
                                                       const std::string& regionName) {
  return getRegionDiscretizationEnum(readSetting<std::string>(
      regionPath(participantName, regionName), "RegionDiscretizationType"));
}

}  // namespace cosim
