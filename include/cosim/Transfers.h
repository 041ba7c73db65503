#pragma once
// The data transfers of an interface: listing, sides, variables and classifications.

#include <string>
#include <vector>

#include "cosim/Export.h"
#include "cosim/Interfaces.h"

namespace cosim {

/// The names of the interface's transfers whose "Suppress" is false, in ascending byte
/// order. A transfer without "Suppress" fails the whole listing.
VORN_COSIM_EXPORT std::vector<std::string> getTransferNames(const std::string& interfaceName);

/// The transfer's "DisplayName".
VORN_COSIM_EXPORT std::string getTransferDisplayName(const std::string& interfaceName,
                                                     const std::string& transferName);

/// The side that receives the variable ("TargetSide": "One" or "Two").
VORN_COSIM_EXPORT vorn::InterfaceSide getTargetSide(const std::string& interfaceName,
                                                    const std::string& transferName);

/// The side opposite the target side.
VORN_COSIM_EXPORT vorn::InterfaceSide getSourceSide(const std::string& interfaceName,
                                                    const std::string& transferName);

/// The variable on "side": "TargetVariable" on the target side; on any other side
/// "SourceVariable", or for an expression transfer the target variable + "_source".
VORN_COSIM_EXPORT std::string getVariableName(const std::string& interfaceName,
                                              const std::string& transferName,
                                              vorn::InterfaceSide side);

/// True when "Option" is "UsingExpression"; false when absent or any other value.
VORN_COSIM_EXPORT bool isTransferExpression(const std::string& interfaceName,
                                            const std::string& transferName);

/// True when the transfer has a "DisplacementType", whatever its value.
VORN_COSIM_EXPORT bool isDisplacementTransfer(const std::string& interfaceName,
                                              const std::string& transferName);

/// True when the target-side variable is "FDNS".
VORN_COSIM_EXPORT bool isFollowerForce(const std::string& interfaceName,
                                       const std::string& transferName);

/// True when any listed transfer of the interface is a follower force; stops at the first.
VORN_COSIM_EXPORT bool hasFollowerForce(const std::string& interfaceName);

}  // namespace cosim
