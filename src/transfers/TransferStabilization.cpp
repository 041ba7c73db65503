/*
 * Reads the convergence target, ramping, relaxation and stabilization settings of a transfer. The
 * ramping, relaxation and stabilization queries first ask whether the analysis is optimized
 * one-way and then answer with a neutral value; isQuasiNewton inherits this through
 * getStabilizationOption. The convergence target and the coupling flag are read without that test.
 */
#include "cosim/TransferStabilization.h"

#include <optional>
#include <string>

#include "access/SettingStrings.h"
#include "access/Settings.h"
#include "access/SettingsPaths.h"
#include "cosim/Analysis.h"

namespace cosim {

// In an optimized one-way analysis a transfer is neither ramped, relaxed nor stabilised,
// whatever it stores; that test comes before any key of the transfer is examined.

double getConvergenceTarget(const std::string& interfaceName, const std::string& transferName) {
  return readSetting<double>(transferPath(interfaceName, transferName), "ConvergenceTarget");
}

RampingOption getRampingOption(const std::string& interfaceName, const std::string& transferName) {
  if (isOptimizedOneWay()) return RampingOption::None;
  // Read by its full key: a missing transfer means no ramping, not an error.
  const SettingsPath key = transferPath(interfaceName, transferName).with("/RampingOption");
  const std::optional<std::string> value = findSetting<std::string>(kNoDirectory, key);
  if (!value) return RampingOption::None;
  return fromSettingString(kRampingOptionSettings, *value,
                           "getRampingOption: unsupported ramping option ", kNoDirectory, key);
}

double getRelaxationFactor(const std::string& interfaceName, const std::string& transferName) {
  // A factor of 1.0 takes over the new values in full. Otherwise the key is required: a missing
  // one throws and does not fall back to 1.0.
  if (isOptimizedOneWay()) return 1.0;
  return readSetting<double>(kNoDirectory,
                             transferPath(interfaceName, transferName).with("/RelaxationFactor"));
}

StabilizationOption getStabilizationOption(const std::string& interfaceName,
                                           const std::string& transferName) {
  if (isOptimizedOneWay()) return StabilizationOption::None;
  const SettingsPath transfer = transferPath(interfaceName, transferName);
  // Unlike the ramping option, this is read under the transfer's directory, so a missing transfer
  // throws and only a missing option means None.
  const std::optional<std::string> value =
      findSetting<std::string>(transfer, "Stabilization/Option");
  if (!value) return StabilizationOption::None;
  return fromSettingString(kStabilizationOptionSettings, *value,
                           "getStabilizationOption: unsupported option ", transfer,
                           "Stabilization/Option");
}

bool isQuasiNewton(const std::string& interfaceName, const std::string& transferName) {
  return getStabilizationOption(interfaceName, transferName) == StabilizationOption::QuasiNewton;
}

bool isCoupledStabilization(const std::string& interfaceName, const std::string& transferName) {
  // True is also the answer when the key is absent, even for a transfer with no stabilization, so
  // it has meaning only together with getStabilizationOption.
  return readSettingOr<bool>(kNoDirectory,
                             transferPath(interfaceName, transferName)
                                 .with("/Stabilization/CoupleWithGlobalStabilization"),
                             true);
}

}  // namespace cosim
