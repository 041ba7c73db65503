#pragma once
// The text of a store error: bounded in length and safe to print on a terminal.

#include <cstddef>
#include <string>
#include <string_view>

namespace vorn::kernel {

/// How much of a long key or path a message keeps at its start and at its end.
inline constexpr std::size_t kKeptEachSide = 96;

/// "text" itself when it is at most 2 * kKeptEachSide bytes long plus the room of the note;
/// otherwise its first and last kKeptEachSide bytes (moved back to the nearest whole UTF-8
/// character) with a note of how many bytes were cut between them.
std::string cutText(std::string_view text);

/// "head", the note that "cutLength" bytes were cut, and "tail".
std::string joinCut(std::string_view head, std::size_t cutLength, std::string_view tail);

/// "text" with every byte that is not part of well-formed UTF-8, and every byte of a control
/// character but the tab, written as \xNN; the line breaks as \n and \r. Database::escaped
/// gives it to the settings-file loader and the tools.
std::string escapedText(std::string_view text);

}  // namespace vorn::kernel
