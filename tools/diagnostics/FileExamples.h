#pragma once
// The value that a fix writes at a key: taken from what the current tree declares where a
// name is meant, so that the fix adds no mistake of its own.

#include <string>

#include "cosim/SettingsCatalogue.h"

namespace cosim::diagnostics {

/// A JSON value for the concrete "key" of the catalogue's "known": a declared participant,
/// region or variable where one is meant, the entity's own name for a display name, else the
/// default, the first accepted string or a neutral value of the key's type; empty when no
/// value would be right (a side whose participant declares no region).
std::string exampleFor(const std::string& key, const settings::SettingKey& known);

}  // namespace cosim::diagnostics
