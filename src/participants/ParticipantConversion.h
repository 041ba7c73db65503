#pragma once
// Conversion of a participant type code, shared with the interfaces.

#include <string>

#include "cosim/Participants.h"

namespace cosim {

/// The participant type of a type code ("DEFAULT-SRV", not "DEFAULT_SRV"); throws
/// std::runtime_error for any other string.
ParticipantType getParticipantTypeEnum(const std::string& value);

}  // namespace cosim
