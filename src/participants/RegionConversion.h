#pragma once
// Conversion of a region discretization setting string.

#include <string>

#include "cosim/Regions.h"

namespace cosim {

/// "Mesh Region" or "Point Cloud Region"; throws std::runtime_error for any other string.
vorn::RegionDiscretizationType getRegionDiscretizationEnum(const std::string& value);

}  // namespace cosim
