#pragma once
// The value that a fix writes at a key: taken from what the current tree declares where a
// name is meant, so that the fix adds no mistake of its own.

#include <optional>
#include <string>

#include "cosim/SettingsCatalogue.h"

namespace cosim::diagnostics {

/// A JSON value for the concrete "key" of the catalogue's "known": what the rest of the tree
/// implies (impliedSettingString; the analysis type that all participants run), a declared
/// participant, region or variable where one is meant, the entity's own name for a display
/// name, else the default, the first accepted string or a neutral value of the key's type;
/// empty when no value would be right (a side whose participant declares no region).
std::string exampleFor(const std::string& key, const settings::SettingKey& known);

/// The setting string that the rest of the tree implies at "key", where it implies one: the
/// target side whose participant alone declares the target variable, a participant's analysis
/// type as the coupled analysis's. A fix to anything else would add a mistake.
std::optional<std::string> impliedSettingString(const std::string& key);

}  // namespace cosim::diagnostics
