/*
 * Answers questions about the analysis as a whole by reading its settings anew on each call; no
 * result is kept here. The type string goes through one table of known values, whether it comes
 * from a caller, from a given directory and key, or from the fixed key. The steady and transient
 * tests build on that conversion, so an unsupported string throws there instead of answering
 * false.
 */
#include "cosim/Analysis.h"

#include <string>

#include "access/SettingStrings.h"
#include "access/Settings.h"
#include "analysis/AnalysisConversion.h"

namespace cosim {

namespace {

constexpr FixedSetting kAnalysisType{kSettingsRoot, "/Settings/AnalysisType"};
constexpr FixedSetting kEndTimeBased{kSettingsRoot, "/Settings/EndTimeBased"};
constexpr FixedSetting kEndTime{kSettingsRoot, "/Settings/EndTime"};
constexpr FixedSetting kNumberOfSteps{kSettingsRoot, "/Settings/NumberOfSteps"};
constexpr FixedSetting kIterationsOnly{kSettingsRoot, "/Settings/IterationsOnly"};
constexpr FixedSetting kIsOptimizedOneWay{kSettingsRoot, "/Settings/IsOptimizedOneWay"};

// Shared by the three conversions below, so a bad string gives the same message start whichever of
// them meets it.
constexpr char kUnsupportedAnalysisType[] = "getAnalysisTypeEnum: unsupported analysis type: ";

}  // namespace

vorn::AnalysisType getAnalysisTypeEnum(const std::string& value) {
  return fromSettingString(kAnalysisTypeSettings, value, kUnsupportedAnalysisType);
}

vorn::AnalysisType readAnalysisType(const SettingsPath& directory, const SettingsPath& key) {
  // Directory and key serve twice: to read the string, and to name its place in the message if the
  // conversion fails.
  return fromSettingString(kAnalysisTypeSettings, readSetting<std::string>(directory, key),
                           kUnsupportedAnalysisType, directory, key);
}

vorn::AnalysisType getAnalysisType() {
  return fromSettingString(kAnalysisTypeSettings, readSetting<std::string>(kAnalysisType),
                           kUnsupportedAnalysisType, kNoDirectory, "/Settings/AnalysisType");
}

bool isSteady() { return getAnalysisType() == vorn::AnalysisType::Steady; }

bool isTransient() { return getAnalysisType() == vorn::AnalysisType::Transient; }

bool isEndTimeBased() {
  // A steady analysis needs no "EndTimeBased" key at all.
  if (getAnalysisType() != vorn::AnalysisType::Transient) return false;
  return readSetting<bool>(kEndTimeBased);
}

// Read without consulting isEndTimeBased, as is the number of steps below; choosing between the
// two is left to the caller.
double getEndTime() { return readSetting<double>(kEndTime); }

unsigned int getNumberOfSteps() {
  return static_cast<unsigned int>(readSetting<int>(kNumberOfSteps));
}

bool isIterationsOnly() { return readSetting<bool>(kIterationsOnly); }

bool isOptimizedOneWay() { return readSetting<bool>(kIsOptimizedOneWay); }

}  // namespace cosim
