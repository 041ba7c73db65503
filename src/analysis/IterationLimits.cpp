#include "cosim/IterationLimits.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <string>

#include "access/Settings.h"
#include "cosim/Analysis.h"
#include "cosim/Interfaces.h"
#include "interfaces/InterfaceSides.h"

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
  // Read a group at a time; an interface that the group cannot tell is read on its own, so
  // that what fails fails as it always did, in the same order.
  std::array<std::optional<bool>, kServerInterfaceGroup> known;
  for (std::size_t first = 0; first < interfaceNames.size(); first += kServerInterfaceGroup) {
    const std::size_t last = std::min(first + kServerInterfaceGroup, interfaceNames.size());
    readServerInterfaces(interfaceNames, first, last, known.data());
    for (std::size_t i = first; i < last; ++i) {
      const std::optional<bool>& server = known[i - first];
      if (!(server ? *server : isServerInterface(interfaceNames[i]))) return false;
    }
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
