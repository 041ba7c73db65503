#pragma once
// When results are written, and whether, when and how ASCII output is written.

#include <string>

#include "cosim/Enumerations.h"  // IWYU pragma: export
#include "cosim/Export.h"

namespace cosim {

/// The results option; ProgramControlled when "/Settings/OutputControl/Results/Option" is
/// absent. Throws std::runtime_error for an unknown string.
VORN_COSIM_EXPORT ResultsOption getResultsOption();

/// The ASCII output option: Off, EveryStep or EveryIteration; Off when not set. Any other
/// string throws std::runtime_error.
VORN_COSIM_EXPORT ResultsOption getAsciiOutputOption();

/// The ASCII output format name, unchecked; "Orkt" when not set.
VORN_COSIM_EXPORT std::string getAsciiOutputFormat();

}  // namespace cosim
