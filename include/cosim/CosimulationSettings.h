#pragma once
// Every query on the set-up of a coupled analysis, and every enumeration they return.

// IWYU pragma: begin_exports
#include "cosim/Analysis.h"
#include "cosim/EnumerationText.h"
#include "cosim/Export.h"
#include "cosim/Interfaces.h"
#include "cosim/IterationLimits.h"
#include "cosim/MappingControl.h"
#include "cosim/MeshImport.h"
#include "cosim/OutputControl.h"
#include "cosim/Participants.h"
#include "cosim/Regions.h"
#include "cosim/SettingString.h"
#include "cosim/TransferMapping.h"
#include "cosim/TransferStabilization.h"
#include "cosim/Transfers.h"
#include "cosim/Variables.h"
#include "cosim/Version.h"
// IWYU pragma: end_exports
