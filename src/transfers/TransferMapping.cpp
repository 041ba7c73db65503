/*
 * Reads how a transfer is mapped and what its unmapped values become. The conservative-intensive
 * query combines the transfer's own mapping type with a control kept for the whole interface and,
 * if need be, with the variables its transfers carry.
 */
#include "cosim/TransferMapping.h"

#include <optional>
#include <string>

#include "access/SettingStrings.h"
#include "access/Settings.h"
#include "access/SettingsPaths.h"
#include "cosim/Transfers.h"

namespace cosim {

MappingType getMappingType(const std::string& interfaceName, const std::string& transferName) {
  const SettingsPath transfer = transferPath(interfaceName, transferName);
  return fromSettingString(kMappingTypeSettings, readSetting<std::string>(transfer, "MappingType"),
                           "getMappingType: unsupported mapping type ", transfer, "MappingType");
}

UnmappedValueOption getUnmappedValueOption(const std::string& interfaceName,
                                           const std::string& transferName) {
  const SettingsPath transfer = transferPath(interfaceName, transferName);
  const std::optional<std::string> value =
      findSetting<std::string>(transfer, "UnmappedValueOption");
  // An absent option selects NearestValue, whereas "MappingType" above has no default and must be
  // stored.
  if (!value) return UnmappedValueOption::NearestValue;
  return fromSettingString(kUnmappedValueOptionSettings, *value,
                           "getUnmappedValueOption: unsupported unmapped value option ", transfer,
                           "UnmappedValueOption");
}

bool isConservativeIntensiveMapping(const std::string& interfaceName,
                                    const std::string& transferName) {
  // Tested first, so for other mapping types the interface's control is not read at all.
  if (getMappingType(interfaceName, transferName) != MappingType::Conservative) return false;
  // Left to the program, the intensive variant is used when the interface carries a
  // follower force; any unknown value means off.
  const std::string setting = readSettingOr<std::string>(
      kNoDirectory, mappingControlPath(interfaceName).with("/ConservativeIntensive"),
      "ProgramControlled");
  if (setting == "On") return true;
  // One unsuppressed follower-force transfer is enough, and it need not be this one: it switches
  // the variant on for each conservative transfer of the interface.
  if (setting == "ProgramControlled") return hasFollowerForce(interfaceName);
  return false;
}

}  // namespace cosim
