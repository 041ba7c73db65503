#pragma once
// Whether meshes are imported when the coupled analysis is initialised.

#include "cosim/Export.h"

namespace cosim {

/// False as soon as a participant of type "ULMO" runs a transient analysis; otherwise the
/// stored "/Settings/AnalysisControl/MeshImportOnInitialization", true when absent.
VORN_COSIM_EXPORT bool isMeshImportOnInitialization();

}  // namespace cosim
