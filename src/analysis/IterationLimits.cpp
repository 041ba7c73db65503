#include "cosim/IterationLimits.h"

#include <string>

#include "access/Settings.h"
#include "cosim/Analysis.h"
#include "cosim/Interfaces.h"

namespace cosim {

namespace {

// Servers drive their own iterations, and a one-way coupling needs exactly one; only
// otherwise is the stored limit read.
unsigned int iterationLimit(const char* key) {
  if (allServerTransfers()) return 0;
  if (isOptimizedOneWay()) return 1;
  return static_cast<unsigned int>(readSetting<int>(kSettingsRoot, key));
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

unsigned int getMaximumIterations() { return iterationLimit("MaximumIterations"); }

unsigned int getMinimumIterations() { return iterationLimit("MinimumIterations"); }

}  // namespace cosim
