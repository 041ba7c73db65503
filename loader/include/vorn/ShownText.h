#pragma once
// Text from a settings file as messages and terminals show it: nothing that a terminal would
// act on, and of bounded length.

#include <cstddef>
#include <string>
#include <string_view>

namespace vorn {

/// The longest text that shownText leaves whole unless told otherwise.
constexpr std::size_t kMaxShownBytes = 240;

/// "text" with every byte that is not part of well-formed UTF-8, and every control character
/// but the tab, written as an escape: "\n" and "\r" for the line breaks, "\xNN" for the rest
/// (a C1 control, which a terminal may act on too, byte by byte). The same rule as the
/// store's messages, so that a byte reads the same in every message.
std::string escapedText(std::string_view text);

/// escapedText of "text", and a text longer than "maxBytes" cut to its first two thirds and
/// its last four fifteenths of "maxBytes" (160 and 64 bytes of the default) around a note of
/// how many bytes were left out.
std::string shownText(std::string_view text, std::size_t maxBytes = kMaxShownBytes);

}  // namespace vorn
