#pragma once
// Convergence, ramping, relaxation and stabilisation of a data transfer.

#include <array>
#include <string>

#include "cosim/Export.h"
#include "cosim/SettingString.h"

namespace cosim {

/// None is 2: ProgramControlled takes 0.
enum class StabilizationOption : int {
  ProgramControlled = 0,
  QuasiNewton = 1,
  None = 2,
  Aitken = 3
};

enum class RampingOption : int { None = 0, Linear = 1 };

inline constexpr std::array<SettingString<StabilizationOption>, 4> kStabilizationOptionSettings{{
    {StabilizationOption::None, "None"},
    {StabilizationOption::ProgramControlled, "ProgramControlled"},
    {StabilizationOption::QuasiNewton, "Quasi-Newton"},
    {StabilizationOption::Aitken, "Aitken"},
}};

inline constexpr std::array<SettingString<RampingOption>, 2> kRampingOptionSettings{{
    {RampingOption::None, "None"},
    {RampingOption::Linear, "Linear"},
}};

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
