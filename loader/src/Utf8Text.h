#pragma once
// UTF-8 text: the check that settings files pass, and names, keys and pointers as error
// messages show them, on one line and of bounded length.

#include <cstddef>
#include <string>
#include <string_view>

namespace vorn::settings {

/// True when "text" is valid UTF-8: shortest forms, no surrogates, nothing past U+10FFFF.
bool isUtf8(std::string_view text);

/// The length of the valid UTF-8 sequence that starts at byte "at" of "text", or 0 where it
/// is malformed or cut short.
std::size_t utf8SequenceLength(std::string_view text, std::size_t at);

/// The longest text that shownText leaves whole.
constexpr std::size_t kMaxShownBytes = 240;

/// "text" for a message: bytes that are not UTF-8 and control characters written as
/// escapes ("\n", "\xFF"), and a text longer than kMaxShownBytes cut to its start and end
/// around a note of how many bytes were left out.
std::string shownText(std::string_view text);

}  // namespace vorn::settings
