#pragma once
// The fast pass: builds the settings tree straight from the simdjson on-demand parser.

#include <string_view>

namespace vorn::settings {

/// Fills the (empty) settings tree from "text". Throws Refusal for a file that breaks the
/// settings mapping; a plain syntax error is located by locateSyntaxError, which this calls.
void readTree(std::string_view text);

}  // namespace vorn::settings
