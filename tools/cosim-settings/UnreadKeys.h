#pragma once
// The keys of a set-up that no query reads and that resemble no known key (the ones that do
// are check's misspelt-key warnings): one note that names them, and their list.

#include <optional>
#include <string>
#include <vector>

#include "cosim/SettingsCatalogue.h"

namespace cosim::tool {

/// The unknown keys that resemble no known one, by path.
std::vector<std::string> unreadKeyPaths(const std::vector<settings::UnknownKey>& unknown);

/// "note: 2 keys that no query reads: /a, /b"; empty when there are none.
std::optional<std::string> unreadKeysNote(const std::vector<settings::UnknownKey>& unknown);

}  // namespace cosim::tool
