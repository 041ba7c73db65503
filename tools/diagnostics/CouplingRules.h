#pragma once
// Whether the coupling makes physical sense: the quantities a transfer moves, the variables
// that regions take as input, and the participants that the interfaces couple.

#include <vector>

#include "diagnostics/Diagnostic.h"
#include "query-table/SetupWalk.h"

namespace cosim::diagnostics {

/// Warnings on the coupling of the walked set-up: a transfer between variables of different
/// quantities, into a variable that a target region does not take as input, or with a mapping
/// that does not fit its quantity; two transfers into one variable of a region; an input
/// variable of a coupled region that no transfer feeds and a participant that no interface
/// couples, when "judgeAbsences"; an interface whose sides name one participant.
std::vector<Diagnostic> couplingProblems(const querytable::SetupRecords& setup, bool judgeAbsences);

}  // namespace cosim::diagnostics
