#pragma once
// The coupling participants: their names, types, analysis types, regions and API flags.

#include <array>
#include <string>
#include <vector>

#include "cosim/Analysis.h"
#include "cosim/Export.h"
#include "cosim/SettingString.h"

namespace cosim {

enum class ParticipantType : int {
  DEFAULT = 0,
  ZEB = 1,
  TARVEN = 2,
  BROSK = 3,
  ULMO = 4,
  FMU = 5,
  EXTERNALDATA = 6,
  PELIN = 7,
  DEFAULT_SRV = 8,
  MECH_SRV = 9,
  CFD_SRV = 10,
};

inline constexpr std::array<SettingString<ParticipantType>, 11> kParticipantTypeSettings{{
    {ParticipantType::DEFAULT, "DEFAULT"},
    {ParticipantType::ZEB, "ZEB"},
    {ParticipantType::TARVEN, "TARVEN"},
    {ParticipantType::BROSK, "BROSK"},
    {ParticipantType::ULMO, "ULMO"},
    {ParticipantType::FMU, "FMU"},
    {ParticipantType::EXTERNALDATA, "EXTERNALDATA"},
    {ParticipantType::PELIN, "PELIN"},
    {ParticipantType::DEFAULT_SRV, "DEFAULT-SRV"},
    {ParticipantType::MECH_SRV, "MECH-SRV"},
    {ParticipantType::CFD_SRV, "CFD-SRV"},
}};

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
