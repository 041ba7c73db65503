#pragma once
// Conversions of a variable's quantity and tensor type setting strings.

#include <string>

#include "cosim/Variables.h"

namespace cosim {

/// The quantity of a setting string such as "Heat Rate"; throws std::runtime_error for any
/// other string.
vorn::QuantityType getQuantityTypeEnum(const std::string& value);

/// "Scalar" or "Vector"; throws std::runtime_error for any other string.
vorn::TensorType getTensorTypeEnum(const std::string& value);

}  // namespace cosim
