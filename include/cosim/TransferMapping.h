#pragma once
// How the values of a data transfer are mapped from the source side to the target side.

#include <string>

#include "cosim/Enumerations.h"  // IWYU pragma: export
#include "cosim/Export.h"

namespace cosim {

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
