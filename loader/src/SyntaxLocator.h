#pragma once
// The precise pass for a file that the fast parser found malformed, and the other places in
// the text that a refusal names.

#include <cstddef>
#include <string>
#include <string_view>

#include "Refusal.h"

namespace vorn::settings {

/// The opening quote of the string that ends, or breaks off, just before "end".
std::size_t openingQuote(std::string_view text, std::size_t end);

/// The offset of the first member named "name" in the object whose "{" is at "objectOffset",
/// in a text that is well formed from there up to a later member of that name.
std::size_t firstMemberOffset(std::string_view text, std::size_t objectOffset,
                              std::string_view name);

/// The first syntax error of "text" with its place, as a second parser reports it. When that
/// parser accepts the text, the fast parser's own place and reason are kept.
Refusal locateSyntaxError(std::string_view text, std::size_t fallbackOffset,
                          std::string fallbackPointer, std::string fallbackReason);

}  // namespace vorn::settings
