#pragma once
// Placing offsets in the text of a settings file, shared by the plain load and the one that
// records a source map.

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

namespace vorn::settings {

/// "text" without a leading byte order mark, which editors on Windows may write; offsets and
/// columns count without it.
std::string_view withoutByteOrderMark(std::string_view text);

/// Line and column of the byte at "offset", both from 1; the column counts characters, so
/// that a name in another script is placed as an editor shows it.
std::pair<std::size_t, std::size_t> placeOf(std::string_view text, std::size_t offset);

/// The place of the byte at "offset" for a message: "line 3, column 5".
std::string placeText(std::string_view text, std::size_t offset);

}  // namespace vorn::settings
