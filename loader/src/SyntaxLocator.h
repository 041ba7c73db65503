#pragma once
// The precise pass for a file that the fast parser found malformed, and the other places in
// the text that a refusal names.

#include <cstddef>
#include <string>
#include <string_view>

#include "Refusal.h"

namespace vorn::settings {

/// True for the four bytes that JSON takes for whitespace.
bool isJsonWhitespace(char c);

/// True when the string that ends before "end" is a member's name: a colon follows it.
bool isMemberName(std::string_view text, std::size_t end);

/// The opening quote of the string that ends, or breaks off, just before "end".
std::size_t openingQuote(std::string_view text, std::size_t end);

/// The offset of the first member named "name" in the object whose "{" is at "objectOffset",
/// in a text that is well formed from there up to a later member of that name.
std::size_t firstMemberOffset(std::string_view text, std::size_t objectOffset,
                              std::string_view name);

/// The first syntax error of "text" with its place, as a second parser finds it: a comment,
/// a comma too many or too few, or a string, object or array left open in words of its own
/// at the place of the mistake, any other in the parser's words. When that parser accepts
/// the text, the fast parser's own place and reason are kept.
Refusal locateSyntaxError(std::string_view text, std::size_t fallbackOffset,
                          std::string fallbackPointer, std::string fallbackReason);

}  // namespace vorn::settings
