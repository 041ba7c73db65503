#pragma once
// Values that are legal but suspect, and links that lead nowhere: warnings.

#include <vector>

#include "diagnostics/Diagnostic.h"
#include "query-table/SetupWalk.h"

namespace cosim::diagnostics {

/// Iteration limits in the wrong order, participants whose analysis type differs from the
/// analysis's, and, where the tree "holdsLinks", the links that cannot serve: what the answers
/// of the queries show. Suspect values of one setting alone are found with the settings
/// themselves (SettingChecks.h).
std::vector<Diagnostic> suspectValues(const querytable::SetupRecords& setup, bool holdsLinks);

}  // namespace cosim::diagnostics
