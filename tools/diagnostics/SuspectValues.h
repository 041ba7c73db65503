#pragma once
// Values that are legal but suspect, and links that lead nowhere: warnings.

#include <vector>

#include "Diagnostic.h"
#include "SetupWalk.h"

namespace cosim::diagnostics {

/// Iteration limits in the wrong order, relaxation factors outside (0, 1], convergence
/// targets that are not positive, poor-intersection thresholds outside [0, 1], participants
/// whose analysis type differs from the analysis's, and dangling links.
std::vector<Diagnostic> suspectValues(const catalog::SetupRecords& setup);

}  // namespace cosim::diagnostics
