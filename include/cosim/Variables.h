#pragma once
// The variables of a participant and the input variables of its regions.

#include <string>
#include <vector>

#include "cosim/Enumerations.h"  // IWYU pragma: export
#include "cosim/Export.h"

namespace cosim {

/// The variable's "DisplayName". Throws Database::NotFound when it is absent.
VORN_COSIM_EXPORT std::string getVariableDisplayName(const std::string& participantName,
                                                     const std::string& variableName);

/// The variable's "QuantityType". Throws std::runtime_error "getQuantityType: quantity type
/// missing." when it is absent, and for an unknown string.
VORN_COSIM_EXPORT vorn::QuantityType getQuantityType(const std::string& participantName,
                                                     const std::string& variableName);

/// The variable's "Location": "Node" or "Element". Throws Database::NotFound when absent.
VORN_COSIM_EXPORT vorn::Location getLocation(const std::string& participantName,
                                             const std::string& variableName);

/// True when the variable lives on nodes; false when "Location" is absent.
VORN_COSIM_EXPORT bool isVariableOnNodes(const std::string& participantName,
                                         const std::string& variableName);

/// True when the variable lives on elements; false when "Location" is absent.
VORN_COSIM_EXPORT bool isVariableOnElements(const std::string& participantName,
                                            const std::string& variableName);

/// The variable's "TensorType"; Scalar when absent.
VORN_COSIM_EXPORT vorn::TensorType getTensorType(const std::string& participantName,
                                                 const std::string& variableName);

/// The variable's "DataType"; Real when absent.
VORN_COSIM_EXPORT DataType getDataType(const std::string& participantName,
                                       const std::string& variableName);

/// The variable's "IsExtensive"; false when absent.
VORN_COSIM_EXPORT bool isExtensive(const std::string& participantName,
                                   const std::string& variableName);

/// The stored "Attribute/Harmonic Index/IntegerValue"; 0 when "Attribute/Harmonic Index" is
/// absent.
VORN_COSIM_EXPORT int getHarmonicIndex(const std::string& participantName,
                                       const std::string& variableName);

/// The variable's "InitialScalarValue". Throws Database::NotFound when it is absent.
VORN_COSIM_EXPORT double getInitialScalarValue(const std::string& participantName,
                                               const std::string& variableName);

/// The region's "InputVariables", as stored. Throws Database::NotFound when absent.
VORN_COSIM_EXPORT std::vector<std::string> getInputVariableNames(const std::string& participantName,
                                                                 const std::string& regionName);

}  // namespace cosim
