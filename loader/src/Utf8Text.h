#pragma once
// UTF-8 text: the check that settings files pass; names, keys and pointers are shown in
// messages by shownText.

#include <cstddef>
#include <string_view>

#include "vorn/ShownText.h"

namespace vorn::settings {

/// True when "text" is valid UTF-8: shortest forms, no surrogates, nothing past U+10FFFF.
bool isUtf8(std::string_view text);

/// The length of the valid UTF-8 sequence that starts at byte "at" of "text", or 0 where it
/// is malformed or cut short.
std::size_t utf8SequenceLength(std::string_view text, std::size_t at);

using vorn::kMaxShownBytes;
using vorn::shownText;

}  // namespace vorn::settings
