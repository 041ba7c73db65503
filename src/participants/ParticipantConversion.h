#pragma once
// Conversion of a participant type code, shared with the interfaces.

#include <string>

#include "access/SettingsPaths.h"
#include "cosim/Participants.h"

namespace cosim {

/// The participant type of a type code ("DEFAULT-SRV", not "DEFAULT_SRV"); throws
/// std::runtime_error for any other string.
ParticipantType getParticipantTypeEnum(const std::string& value);

/// The participant type of the type code at "key" under "directory"; an unknown code throws
/// as getParticipantTypeEnum, naming the key.
ParticipantType readParticipantType(const SettingsPath& directory, const SettingsPath& key);

}  // namespace cosim
