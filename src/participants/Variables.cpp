#include "cosim/Variables.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "access/SettingStrings.h"
#include "access/Settings.h"
#include "access/SettingsPaths.h"
#include "participants/VariableConversion.h"

namespace cosim {

namespace {

// False without a "Location"; otherwise getLocation decides, on a second handle, while this
// one stays open, so an unsupported location raises its error here too.
bool isVariableAt(const std::string& participantName, const std::string& variableName,
                  vorn::Location location) {
  const Database handle(variablePath(participantName, variableName));
  return handle.exists("Location") && getLocation(participantName, variableName) == location;
}

}  // namespace

vorn::QuantityType getQuantityTypeEnum(const std::string& value) {
  return fromSettingString(kQuantityTypeSettings, value,
                           "getQuantityTypeEnum: unsupported quantity type: ");
}

vorn::TensorType getTensorTypeEnum(const std::string& value) {
  return fromSettingString(kTensorTypeSettings, value,
                           "getTensorTypeEnum: unsupported tensor type: ");
}

std::string getVariableDisplayName(const std::string& participantName,
                                   const std::string& variableName) {
  return readSetting<std::string>(variablePath(participantName, variableName), "DisplayName");
}

vorn::QuantityType getQuantityType(const std::string& participantName,
                                   const std::string& variableName) {
  const std::optional<std::string> value =
      findSetting<std::string>(variablePath(participantName, variableName), "QuantityType");
  // Absence is an error of its own: it does not mean "Unspecified".
  if (!value) throw std::runtime_error("getQuantityType: quantity type missing.");
  return getQuantityTypeEnum(*value);
}

vorn::Location getLocation(const std::string& participantName, const std::string& variableName) {
  return fromSettingString(
      kLocationSettings,
      readSetting<std::string>(variablePath(participantName, variableName), "Location"),
      "getLocation: unsupported location ");
}

bool isVariableOnNodes(const std::string& participantName, const std::string& variableName) {
  return isVariableAt(participantName, variableName, vorn::Location::Node);
}

bool isVariableOnElements(const std::string& participantName, const std::string& variableName) {
  return isVariableAt(participantName, variableName, vorn::Location::Element);
}

vorn::TensorType getTensorType(const std::string& participantName,
                               const std::string& variableName) {
  const std::optional<std::string> value =
      findSetting<std::string>(variablePath(participantName, variableName), "TensorType");
  return value ? getTensorTypeEnum(*value) : vorn::TensorType::Scalar;
}

DataType getDataType(const std::string& participantName, const std::string& variableName) {
  const std::optional<std::string> value =
      findSetting<std::string>(variablePath(participantName, variableName), "DataType");
  if (!value) return DataType::Real;
  return fromSettingString(kDataTypeSettings, *value, "getDataType: unsupported data type ");
}

bool isExtensive(const std::string& participantName, const std::string& variableName) {
  return readSettingOr<bool>(variablePath(participantName, variableName), "IsExtensive", false);
}

int getHarmonicIndex(const std::string& participantName, const std::string& variableName) {
  Database handle(variablePath(participantName, variableName));
  if (!handle.exists("Attribute/Harmonic Index")) return 0;
  return handle.find<int>("Attribute/Harmonic Index/IntegerValue");
}

double getInitialScalarValue(const std::string& participantName, const std::string& variableName) {
  return readSetting<double>(
      kNoDirectory, variablePath(participantName, variableName).with("/InitialScalarValue"));
}

std::vector<std::string> getInputVariableNames(const std::string& participantName,
                                               const std::string& regionName) {
  return readSetting<std::vector<std::string>>(regionPath(participantName, regionName),
                                               "InputVariables");
}

}  // namespace cosim
