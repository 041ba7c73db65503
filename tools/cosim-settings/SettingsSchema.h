#pragma once
// Documents made from the settings catalogue: the JSON Schema of a settings file and the key
// reference page.

#include <string>

#include "cosim-settings/JsonOutput.h"

namespace cosim::tool {

/// The JSON Schema (draft 2020-12) of a settings file: the catalogue's keys with their types,
/// accepted strings, defaults, descriptions and when each is required. Members it does not
/// describe stay allowed, with the values and names that the loader accepts.
Json settingsSchema();

/// The key reference page, in Markdown: every catalogued key, grouped as the catalogue is.
std::string settingsReferencePage();

}  // namespace cosim::tool
