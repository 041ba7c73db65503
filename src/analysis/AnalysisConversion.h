#pragma once
// Conversion of an analysis type setting string, shared with the participants.

#include <string>

#include "cosim/Analysis.h"

namespace cosim {

/// "Steady" or "Transient"; throws std::runtime_error for any other string.
vorn::AnalysisType getAnalysisTypeEnum(const std::string& value);

}  // namespace cosim
