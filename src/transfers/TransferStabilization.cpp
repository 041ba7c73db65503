#include "cosim/TransferStabilization.h"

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
  const std::string key = transferPath(interfaceName, transferName) + "/RampingOption";
  Database handle;
  if (isOptimizedOneWay() || !handle.exists(key)) return RampingOption::None;
  return fromSettingString(kRampingOptionSettings, handle.find<std::string>(key),
                           "getRampingOption: unsupported ramping option ");
}

double getRelaxationFactor(const std::string& interfaceName, const std::string& transferName) {
  if (isOptimizedOneWay()) return 1.0;
  return readSetting<double>(kNoDirectory,
                             transferPath(interfaceName, transferName) + "/RelaxationFactor");
}

StabilizationOption getStabilizationOption(const std::string& interfaceName,
                                           const std::string& transferName) {
  if (isOptimizedOneWay()) return StabilizationOption::None;
  Database handle(transferPath(interfaceName, transferName));
  if (!handle.exists("Stabilization/Option")) return StabilizationOption::None;
  return fromSettingString(kStabilizationOptionSettings,
                           handle.find<std::string>("Stabilization/Option"),
                           "getStabilizationOption: unsupported option ");
}

bool isQuasiNewton(const std::string& interfaceName, const std::string& transferName) {
  return getStabilizationOption(interfaceName, transferName) == StabilizationOption::QuasiNewton;
}

bool isCoupledStabilization(const std::string& interfaceName, const std::string& transferName) {
  return readSettingOr<bool>(
      kNoDirectory,
      transferPath(interfaceName, transferName) + "/Stabilization/CoupleWithGlobalStabilization",
      true);
}

}  // namespace cosim
