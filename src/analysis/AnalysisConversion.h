#pragma once
// Conversion of an analysis type setting string, shared with the participants.

#include <string>

#include "access/SettingsPaths.h"
#include "cosim/Analysis.h"

namespace cosim {

/// "Steady" or "Transient"; throws std::runtime_error for any other string.
vorn::AnalysisType getAnalysisTypeEnum(const std::string& value);

/// The analysis type of the setting string at "key" under "directory"; an unsupported string
/// throws as getAnalysisTypeEnum, naming the key.
vorn::AnalysisType readAnalysisType(const SettingsPath& directory, const SettingsPath& key);

}  // namespace cosim
