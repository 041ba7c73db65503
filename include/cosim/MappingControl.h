#pragma once
// Mapping control of an interface, per-side reference frames and instancings, and the
// reference frames and instancings of the settings library.

#include <string>
#include <vector>

#include "cosim/Enumerations.h"  // IWYU pragma: export
#include "cosim/Export.h"

namespace cosim {

/// The stored "MappingControl/FaceAlignment"; Unrecognized for an unknown string. Throws
/// Database::NotFound when it is absent.
VORN_COSIM_EXPORT FaceAlignment getFaceAlignment(const std::string& interfaceName);

/// The stored "MappingControl/PoorIntersectionThreshold".
VORN_COSIM_EXPORT double getPoorIntersectionThreshold(const std::string& interfaceName);

/// The stored "MappingControl/StopIfPoorIntersection".
VORN_COSIM_EXPORT bool getStopIfPoorIntersection(const std::string& interfaceName);

/// The reference frame of "side"; "GlobalReferenceFrame" when not set. Not checked against
/// the library.
VORN_COSIM_EXPORT std::string getReferenceFrameForInterfaceSide(const std::string& interfaceName,
                                                                vorn::InterfaceSide side);

/// The instancing of "side"; the empty string when not set.
VORN_COSIM_EXPORT std::string getInstancingForInterfaceSide(const std::string& interfaceName,
                                                            vorn::InterfaceSide side);

/// The reference frames that the settings library defines; empty when it defines none.
VORN_COSIM_EXPORT std::vector<std::string> getReferenceFrameNames();

/// The instancings that the settings library defines; empty when it defines none.
VORN_COSIM_EXPORT std::vector<std::string> getInstancingNames();

/// The "InstanceNames" of the instancing. Throws Database::NotFound when absent.
VORN_COSIM_EXPORT std::vector<std::string> getInstancingInstanceNames(
    const std::string& instancingName);

}  // namespace cosim
