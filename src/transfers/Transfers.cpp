#include "cosim/Transfers.h"

#include <string>
#include <vector>

#include "access/Settings.h"
#include "access/SettingsPaths.h"
#include "interfaces/InterfaceSides.h"

namespace cosim {

namespace {

constexpr char kFollowerForceVariable[] = "FDNS";

}  // namespace

std::vector<std::string> getTransferNames(const std::string& interfaceName) {
  Database handle(interfacePath(interfaceName) + "/DataTransfer");
  std::vector<std::string> names;
  // Values stored directly in "DataTransfer" are no transfers and have no "Suppress".
  for (const std::string& name : handle.getDirectoryNames()) {
    // The flag has no default: a transfer directory without "Suppress" makes the whole listing
    // throw.
    if (!handle.find<bool>(name + "/Suppress")) names.push_back(name);
  }
  return names;
}

std::string getTransferDisplayName(const std::string& interfaceName,
                                   const std::string& transferName) {
  return readSetting<std::string>(transferPath(interfaceName, transferName), "DisplayName");
}

vorn::InterfaceSide getTargetSide(const std::string& interfaceName,
                                  const std::string& transferName) {
  return readInterfaceSide(transferPath(interfaceName, transferName), "TargetSide");
}

vorn::InterfaceSide getSourceSide(const std::string& interfaceName,
                                  const std::string& transferName) {
  return getTargetSide(interfaceName, transferName) == vorn::InterfaceSide::One
             ? vorn::InterfaceSide::Two
             : vorn::InterfaceSide::One;
}

std::string getVariableName(const std::string& interfaceName, const std::string& transferName,
                            vorn::InterfaceSide side) {
  const SettingsPath transfer = transferPath(interfaceName, transferName);
  if (side == getTargetSide(interfaceName, transferName)) {
    return readSetting<std::string>(transfer, "TargetVariable");
  }
  // An expression computes its values on the target side; its source is named after the
  // target variable and has no "SourceVariable".
  if (isTransferExpression(interfaceName, transferName)) {
    return readSetting<std::string>(transfer, "TargetVariable") + "_source";
  }
  return readSetting<std::string>(transfer, "SourceVariable");
}

bool isTransferExpression(const std::string& interfaceName, const std::string& transferName) {
  return readSettingOr<std::string>(transferPath(interfaceName, transferName), "Option", "") ==
         "UsingExpression";
}

bool isDisplacementTransfer(const std::string& interfaceName, const std::string& transferName) {
  // Presence of the key decides; its value is not looked at.
  return Database().exists(transferPath(interfaceName, transferName) + "/DisplacementType");
}

bool isFollowerForce(const std::string& interfaceName, const std::string& transferName) {
  // The target side is read for what it raises; the variable on it is the target variable.
  getTargetSide(interfaceName, transferName);
  return readSetting<std::string>(transferPath(interfaceName, transferName), "TargetVariable") ==
         kFollowerForceVariable;
}

bool hasFollowerForce(const std::string& interfaceName) {
  for (const std::string& transferName : getTransferNames(interfaceName)) {
    // Suppressed transfers do not count, since getTransferNames leaves them out.
    if (isFollowerForce(interfaceName, transferName)) return true;
  }
  return false;
}

}  // namespace cosim
