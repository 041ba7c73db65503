#pragma once
// The keys of a set-up that no query reads: warnings for those that look misspelt, and one
// note that names the others.

#include <optional>
#include <string>
#include <vector>

#include "CrossReferences.h"
#include "cosim/SettingsCatalogue.h"

namespace cosim::tool {

/// One warning for each unknown key that resembles a known one:
/// "no query reads this key; did you mean "RampingOption"?".
std::vector<Warning> misspeltKeyWarnings(const std::vector<settings::UnknownKey>& unknown);

/// The unknown keys that resemble no known one, by path.
std::vector<std::string> unreadKeyPaths(const std::vector<settings::UnknownKey>& unknown);

/// "note: 2 keys that no query reads: /a, /b"; empty when there are none.
std::optional<std::string> unreadKeysNote(const std::vector<settings::UnknownKey>& unknown);

}  // namespace cosim::tool
