#pragma once
// The coupling participants: their names, types, analysis types, regions and API flags.

#include <string>
#include <vector>

#include "cosim/Enumerations.h"  // IWYU pragma: export
#include "cosim/Export.h"

namespace cosim {

/// The names of the participant directories under "/Settings/CouplingParticipant", in
/// ascending byte order.
VORN_COSIM_EXPORT std::vector<std::string> getParticipantNames();

/// The participant's "DisplayName". Throws Database::NotFound when it is absent.
VORN_COSIM_EXPORT std::string getParticipantDisplayName(const std::string& participantName);

/// The participant's "ParticipantType". Throws std::runtime_error for an unknown type code.
VORN_COSIM_EXPORT ParticipantType getParticipantType(const std::string& participantName);

/// The participant's own "ParticipantAnalysisType".
VORN_COSIM_EXPORT vorn::AnalysisType getParticipantAnalysisType(const std::string& participantName);

/// The names of the participant's regions; empty when it has no "Region" directory.
VORN_COSIM_EXPORT std::vector<std::string> getParticipantRegionNames(
    const std::string& participantName);

/// True for the server types DEFAULT-SRV, MECH-SRV and CFD-SRV (values 8 to 10).
VORN_COSIM_EXPORT bool isServerParticipant(ParticipantType participantType);

/// True when the participant's type is FMU.
VORN_COSIM_EXPORT bool isFMU(const std::string& participantName);

/// True for a TARVEN or BROSK participant whose "UseNewAPIs" is true (false when absent).
VORN_COSIM_EXPORT bool isTarvenOrBroskAndUsingNewAPIs(const std::string& participantName);

/// True for a TARVEN or BROSK participant whose "UseNewAPIs" is false or absent.
VORN_COSIM_EXPORT bool isTarvenOrBroskAndUsingOldAPIs(const std::string& participantName);

}  // namespace cosim
