#pragma once
// The coupling iteration limits and the test for server-served interfaces.

#include "cosim/Export.h"

namespace cosim {

/// True when there is at least one coupling interface and every one is a server interface.
/// Stops at the first interface that is not.
VORN_COSIM_EXPORT bool allServerTransfers();

/// 0 when all interfaces are server interfaces, else 1 for an optimized one-way coupling,
/// else the stored "MaximumIterations" taken as unsigned.
VORN_COSIM_EXPORT unsigned int getMaximumIterations();

/// As getMaximumIterations(), with the stored "MinimumIterations".
VORN_COSIM_EXPORT unsigned int getMinimumIterations();

}  // namespace cosim
