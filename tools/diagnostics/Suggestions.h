#pragma once
// The accepted word that a mistyped one was meant to be.

#include <optional>
#include <string>
#include <vector>

namespace cosim::diagnostics {

/// The candidate that "written" most likely means: one that differs only in letter case,
/// spaces and punctuation first, else the nearest by edit distance within a third of the
/// word's length (at least 2); none when nothing is that close.
std::optional<std::string> closestMatch(const std::string& written,
                                        const std::vector<std::string>& candidates);

/// "\"a\", \"b\" and \"c\"".
std::string quotedList(const std::vector<std::string>& words);

/// "\"text\"" with quotes and backslashes escaped.
std::string quoted(const std::string& text);

}  // namespace cosim::diagnostics
