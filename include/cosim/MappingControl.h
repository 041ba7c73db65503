#pragma once
// Mapping control of an interface, per-side reference frames and instancings, and the
// reference frames and instancings of the settings library.

#include <array>
#include <string>
#include <vector>

#include "cosim/Export.h"
#include "cosim/Interfaces.h"
#include "cosim/SettingString.h"

namespace cosim {

/// Face alignment of the two sides; the values are not consecutive.
enum class FaceAlignment : int {
  OppositeOrientation = -1,
  Unrecognized = 0,
  SameOrientation = 1,
  ProgramControlled = 10,
};

/// The three face alignments that have a setting string; any other string is Unrecognized.
inline constexpr std::array<SettingString<FaceAlignment>, 3> kFaceAlignmentSettings{{
    {FaceAlignment::ProgramControlled, "ProgramControlled"},
    {FaceAlignment::OppositeOrientation, "OppositeOrientation"},
    {FaceAlignment::SameOrientation, "SameOrientation"},
}};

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
