#include "cosim/IterationLimits.h"

#include <string>
#include <vector>

#include "access/Settings.h"
#include "cosim/Analysis.h"
#include "cosim/Interfaces.h"

namespace cosim {

namespace {

// Servers drive their own iterations, and a one-way coupling needs exactly one; only
// otherwise is the stored limit read.
unsigned int iterationLimit(const FixedSetting& key) {
  if (allServerTransfers()) return 0;
  if (isOptimizedOneWay()) return 1;
  return static_cast<unsigned int>(readSetting<int>(key));
}

}  // namespace

bool allServerTransfers() {
  const std::vector<std::string> interfaceNames = getInterfaceNames();
  if (interfaceNames.empty()) return false;
  for (const std::string& interfaceName : interfaceNames) {
    if (!isServerInterface(interfaceName)) return false;
  }
  return true;
}

unsigned int getMaximumIterations() {
  static constexpr FixedSetting kMaximumIterations{kSettingsRoot, "/Settings/MaximumIterations"};
  return iterationLimit(kMaximumIterations);
}

unsigned int getMinimumIterations() {
  static constexpr FixedSetting kMinimumIterations{kSettingsRoot, "/Settings/MinimumIterations"};
  return iterationLimit(kMinimumIterations);
}

}  // namespace cosim
