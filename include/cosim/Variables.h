#pragma once
// The variables of a participant and the input variables of its regions.

#include <array>
#include <string>
#include <vector>

#include "cosim/Export.h"
#include "cosim/SettingString.h"

namespace vorn {

enum class QuantityType : int {
  Unspecified = 0,
  Force = 1,
  IncrementalDisplacement = 2,
  Temperature = 3,
  HeatRate = 4,
  HeatTransferCoefficient = 5,
  ConvectionReferenceTemperature = 6,
  ModeShape = 7,
};

enum class TensorType : int { Scalar = 0, Vector = 1 };

enum class Location : int { Node = 0, Element = 1 };

}  // namespace vorn

namespace cosim {

using QuantityType = vorn::QuantityType;
using TensorType = vorn::TensorType;
using Location = vorn::Location;

enum class DataType : int { Real = 0, Complex = 1, Integer = 2, Logical = 3, String = 4, None = 5 };

inline constexpr std::array<SettingString<vorn::QuantityType>, 8> kQuantityTypeSettings{{
    {vorn::QuantityType::Unspecified, "Unspecified"},
    {vorn::QuantityType::Force, "Force"},
    {vorn::QuantityType::IncrementalDisplacement, "Incremental Displacement"},
    {vorn::QuantityType::Temperature, "Temperature"},
    {vorn::QuantityType::HeatRate, "Heat Rate"},
    {vorn::QuantityType::HeatTransferCoefficient, "Heat Transfer Coefficient"},
    {vorn::QuantityType::ConvectionReferenceTemperature, "Convection Reference Temperature"},
    {vorn::QuantityType::ModeShape, "Mode Shape"},
}};

inline constexpr std::array<SettingString<vorn::TensorType>, 2> kTensorTypeSettings{{
    {vorn::TensorType::Scalar, "Scalar"},
    {vorn::TensorType::Vector, "Vector"},
}};

inline constexpr std::array<SettingString<vorn::Location>, 2> kLocationSettings{{
    {vorn::Location::Node, "Node"},
    {vorn::Location::Element, "Element"},
}};

inline constexpr std::array<SettingString<DataType>, 6> kDataTypeSettings{{
    {DataType::Real, "Real"},
    {DataType::Complex, "Complex"},
    {DataType::Integer, "Integer"},
    {DataType::Logical, "Logical"},
    {DataType::String, "String"},
    {DataType::None, "None"},
}};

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
