#pragma once
// How the values of a data transfer are mapped from the source side to the target side.

#include <array>
#include <string>

#include "cosim/Export.h"
#include "cosim/SettingString.h"

namespace cosim {

enum class MappingType : int { Conservative = 0, ProfilePreserving = 1 };

enum class UnmappedValueOption : int { NearestValue = 0, Extrapolation = 1, Average = 2 };

inline constexpr std::array<SettingString<MappingType>, 2> kMappingTypeSettings{{
    {MappingType::Conservative, "Conservative"},
    {MappingType::ProfilePreserving, "ProfilePreserving"},
}};

inline constexpr std::array<SettingString<UnmappedValueOption>, 3> kUnmappedValueOptionSettings{{
    {UnmappedValueOption::Extrapolation, "Extrapolation"},
    {UnmappedValueOption::NearestValue, "Nearest Value"},
    {UnmappedValueOption::Average, "Average"},
}};

/// The transfer's "MappingType". Throws Database::NotFound when it is absent.
VORN_COSIM_EXPORT MappingType getMappingType(const std::string& interfaceName,
                                             const std::string& transferName);

/// The transfer's "UnmappedValueOption"; NearestValue when absent.
VORN_COSIM_EXPORT UnmappedValueOption getUnmappedValueOption(const std::string& interfaceName,
                                                             const std::string& transferName);

/// For a conservative transfer, whether the interface's "MappingControl/ConservativeIntensive"
/// asks for the intensive variant: "On", or "ProgramControlled" (the default) with a follower
/// force on the interface. False for any other value and for a profile-preserving transfer.
VORN_COSIM_EXPORT bool isConservativeIntensiveMapping(const std::string& interfaceName,
                                                      const std::string& transferName);

}  // namespace cosim
