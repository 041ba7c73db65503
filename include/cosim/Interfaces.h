#pragma once
// The coupling interfaces and the participant, regions and topology of each side.

#include <string>
#include <vector>

#include "cosim/Enumerations.h"  // IWYU pragma: export
#include "cosim/Export.h"
// Both getRegionDiscretization overloads in view, the region's and the side's.
#include "cosim/Regions.h"  // IWYU pragma: keep

namespace cosim {

/// The names of the interface directories under "/Settings/CouplingInterface", in ascending
/// byte order.
VORN_COSIM_EXPORT std::vector<std::string> getInterfaceNames();

/// The interface's "DisplayName". Throws Database::NotFound when it is absent.
VORN_COSIM_EXPORT std::string getInterfaceDisplayName(const std::string& interfaceName);

/// The participant on "side" ("SideOneParticipant" or "SideTwoParticipant"). An unsupported
/// side throws std::runtime_error before the tree is read.
VORN_COSIM_EXPORT std::string getParticipantName(const std::string& interfaceName,
                                                 vorn::InterfaceSide side);

/// The regions that "side" couples, first one first.
VORN_COSIM_EXPORT std::vector<std::string> getRegionNames(const std::string& interfaceName,
                                                          vorn::InterfaceSide side);

/// The topology of the first region of "side". Throws std::runtime_error when the side
/// lists no region.
VORN_COSIM_EXPORT Topology getTopology(const std::string& interfaceName, vorn::InterfaceSide side);

/// The discretization of the first region of "side". Throws std::runtime_error when the side
/// lists no region.
VORN_COSIM_EXPORT vorn::RegionDiscretizationType getRegionDiscretization(
    const std::string& interfaceName, vorn::InterfaceSide side);

/// True when the participant of either side has a server type. Reads both participants'
/// types before testing either.
VORN_COSIM_EXPORT bool isServerInterface(const std::string& interfaceName);

}  // namespace cosim
