#pragma once
// The regions of a participant: display name, topology and discretization.

#include <string>

#include "cosim/Enumerations.h"  // IWYU pragma: export
#include "cosim/Export.h"

namespace cosim {

/// The region's "DisplayName". Throws Database::NotFound when it is absent.
VORN_COSIM_EXPORT std::string getRegionDisplayName(const std::string& participantName,
                                                   const std::string& regionName);

/// The region's "Topology". Throws std::runtime_error for a string other than "Surface" or
/// "Volume".
VORN_COSIM_EXPORT Topology getRegionTopology(const std::string& participantName,
                                             const std::string& regionName);

/// The region's "RegionDiscretizationType": "Mesh Region" or "Point Cloud Region".
VORN_COSIM_EXPORT vorn::RegionDiscretizationType getRegionDiscretization(
    const std::string& participantName, const std::string& regionName);

}  // namespace cosim
