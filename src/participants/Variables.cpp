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

// The location that "value", read from the variable's "Location", names.
vorn::Location locationOf(const SettingsPath& variable, const std::string& value) {
  return fromSettingString(kLocationSettings, value, "getLocation: unsupported location ", variable,
                           "Location");
}

// False without a "Location"; otherwise the location as getLocation reads it, so an
// unsupported location raises its error here too.
bool isVariableAt(const std::string& participantName, const std::string& variableName,
                  vorn::Location location) {
  const SettingsPath variable = variablePath(participantName, variableName);
  const std::optional<std::string> value = findSetting<std::string>(variable, "Location");
  return value && locationOf(variable, *value) == location;
}

// Shared by the string-only conversion and the query that reads the key, so "Foo" gives
// "getQuantityTypeEnum: unsupported quantity type: Foo" from either; getQuantityType therefore
// reports the other function's name.
constexpr char kUnsupportedQuantity[] = "getQuantityTypeEnum: unsupported quantity type: ";
constexpr char kUnsupportedTensor[] = "getTensorTypeEnum: unsupported tensor type: ";

}  // namespace

vorn::QuantityType getQuantityTypeEnum(const std::string& value) {
  return fromSettingString(kQuantityTypeSettings, value, kUnsupportedQuantity);
}

vorn::TensorType getTensorTypeEnum(const std::string& value) {
  return fromSettingString(kTensorTypeSettings, value, kUnsupportedTensor);
}

std::string getVariableDisplayName(const std::string& participantName,
                                   const std::string& variableName) {
  return readSetting<std::string>(variablePath(participantName, variableName), "DisplayName");
}

vorn::QuantityType getQuantityType(const std::string& participantName,
                                   const std::string& variableName) {
  const SettingsPath variable = variablePath(participantName, variableName);
  // findSetting comes back empty only for a missing key; a missing variable directory still throws
  // Database::NotFound.
  const std::optional<std::string> value = findSetting<std::string>(variable, "QuantityType");
  // Absence is an error of its own: it does not mean "Unspecified".
  if (!value) throw std::runtime_error("getQuantityType: quantity type missing.");
  return fromSettingString(kQuantityTypeSettings, *value, kUnsupportedQuantity, variable,
                           "QuantityType");
}

vorn::Location getLocation(const std::string& participantName, const std::string& variableName) {
  const SettingsPath variable = variablePath(participantName, variableName);
  return locationOf(variable, readSetting<std::string>(variable, "Location"));
}

// False does not imply that the variable is on elements: without a "Location" both this and
// isVariableOnElements are false.
bool isVariableOnNodes(const std::string& participantName, const std::string& variableName) {
  return isVariableAt(participantName, variableName, vorn::Location::Node);
}

bool isVariableOnElements(const std::string& participantName, const std::string& variableName) {
  return isVariableAt(participantName, variableName, vorn::Location::Element);
}

vorn::TensorType getTensorType(const std::string& participantName,
                               const std::string& variableName) {
  const SettingsPath variable = variablePath(participantName, variableName);
  const std::optional<std::string> value = findSetting<std::string>(variable, "TensorType");
  // Only absence means Scalar; a string that is present but not in the table is refused below.
  if (!value) return vorn::TensorType::Scalar;
  return fromSettingString(kTensorTypeSettings, *value, kUnsupportedTensor, variable, "TensorType");
}

DataType getDataType(const std::string& participantName, const std::string& variableName) {
  const SettingsPath variable = variablePath(participantName, variableName);
  const std::optional<std::string> value = findSetting<std::string>(variable, "DataType");
  if (!value) return DataType::Real;
  return fromSettingString(kDataTypeSettings, *value, "getDataType: unsupported data type ",
                           variable, "DataType");
}

bool isExtensive(const std::string& participantName, const std::string& variableName) {
  return readSettingOr<bool>(variablePath(participantName, variableName), "IsExtensive", false);
}

int getHarmonicIndex(const std::string& participantName, const std::string& variableName) {
  Database handle(variablePath(participantName, variableName));
  // The test is for the "Harmonic Index" directory, the value sits one level deeper. A directory
  // without "IntegerValue" therefore throws instead of giving 0.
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
