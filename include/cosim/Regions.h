#pragma once
// The regions of a participant: display name, topology and discretization.

#include <array>
#include <string>

#include "cosim/Export.h"
#include "cosim/SettingString.h"

namespace vorn {

enum class RegionDiscretizationType : int { MeshRegion = 0, PointCloudRegion = 1 };

}  // namespace vorn

namespace cosim {

using RegionDiscretizationType = vorn::RegionDiscretizationType;

/// Region topologies start at 2.
enum class Topology : int { Surface = 2, Volume = 3 };

inline constexpr std::array<SettingString<Topology>, 2> kTopologySettings{{
    {Topology::Surface, "Surface"},
    {Topology::Volume, "Volume"},
}};

inline constexpr std::array<SettingString<vorn::RegionDiscretizationType>, 2>
    kRegionDiscretizationSettings{{
        {vorn::RegionDiscretizationType::MeshRegion, "Mesh Region"},
        {vorn::RegionDiscretizationType::PointCloudRegion, "Point Cloud Region"},
    }};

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
