#pragma once
// The one layout of a settings file, as the writer lays out what it writes: each member of an
// object on a line of its own, two blanks deeper than the object's braces, a list of values
// on one line. Members keep their order and "$comment" members stay, so that a formatted
// file differs from the one written by hand in its white space only.

#include <string>
#include <string_view>

namespace vorn {

/// "text", one JSON value (a settings file that loads), in the one layout: every name, string
/// and number as written, white space only where the layout puts it, the file's line ends
/// ("\r\n" where its first line ends so), and a line end after the last brace. Throws
/// std::invalid_argument for a text that is not one JSON value.
std::string formatSettingsText(std::string_view text);

}  // namespace vorn
