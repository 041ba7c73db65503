#pragma once
// Convergence, ramping, relaxation and stabilisation of a data transfer.

#include <string>

#include "cosim/Enumerations.h"  // IWYU pragma: export
#include "cosim/Export.h"

namespace cosim {

/// The transfer's "ConvergenceTarget". Throws Database::NotFound when it is absent.
VORN_COSIM_EXPORT double getConvergenceTarget(const std::string& interfaceName,
                                              const std::string& transferName);

/// The transfer's "RampingOption"; None when absent or in an optimized one-way analysis.
VORN_COSIM_EXPORT RampingOption getRampingOption(const std::string& interfaceName,
                                                 const std::string& transferName);

/// The transfer's "RelaxationFactor"; 1.0 in an optimized one-way analysis.
VORN_COSIM_EXPORT double getRelaxationFactor(const std::string& interfaceName,
                                             const std::string& transferName);

/// The transfer's "Stabilization/Option"; None when absent or in an optimized one-way
/// analysis.
VORN_COSIM_EXPORT StabilizationOption getStabilizationOption(const std::string& interfaceName,
                                                             const std::string& transferName);

/// True when the stabilisation option is QuasiNewton.
VORN_COSIM_EXPORT bool isQuasiNewton(const std::string& interfaceName,
                                     const std::string& transferName);

/// The transfer's "Stabilization/CoupleWithGlobalStabilization"; true when absent.
VORN_COSIM_EXPORT bool isCoupledStabilization(const std::string& interfaceName,
                                              const std::string& transferName);

}  // namespace cosim
