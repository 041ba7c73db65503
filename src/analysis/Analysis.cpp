#include "cosim/Analysis.h"

#include <string>

#include "access/SettingStrings.h"
#include "access/Settings.h"
#include "analysis/AnalysisConversion.h"

namespace cosim {

vorn::AnalysisType getAnalysisTypeEnum(const std::string& value) {
  return fromSettingString(kAnalysisTypeSettings, value,
                           "getAnalysisTypeEnum: unsupported analysis type: ");
}

vorn::AnalysisType getAnalysisType() {
  return getAnalysisTypeEnum(readSetting<std::string>(kSettingsRoot, "AnalysisType"));
}

bool isSteady() { return getAnalysisType() == vorn::AnalysisType::Steady; }

bool isTransient() { return getAnalysisType() == vorn::AnalysisType::Transient; }

bool isEndTimeBased() {
  // A steady analysis needs no "EndTimeBased" key at all.
  if (getAnalysisType() != vorn::AnalysisType::Transient) return false;
  return readSetting<bool>(kSettingsRoot, "EndTimeBased");
}

double getEndTime() { return readSetting<double>(kSettingsRoot, "EndTime"); }

unsigned int getNumberOfSteps() {
  return static_cast<unsigned int>(readSetting<int>(kSettingsRoot, "NumberOfSteps"));
}

bool isIterationsOnly() { return readSetting<bool>(kSettingsRoot, "IterationsOnly"); }

bool isOptimizedOneWay() { return readSetting<bool>(kSettingsRoot, "IsOptimizedOneWay"); }

}  // namespace cosim
