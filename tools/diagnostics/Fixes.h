#pragma once
// The fixes of diagnostics as edits of the settings file's text, shared by the language
// server's quick fixes and check --fix.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "diagnostics/Diagnostic.h"
#include "vorn/SourceMap.h"

namespace cosim::diagnostics {

/// "newText" in place of the bytes from "from" to "to" of the text, titled for a person
/// ("Replace with \"Quasi-Newton\"", "Add \"RelaxationFactor\"").
struct TextEdit {
  std::string title;
  std::size_t from;
  std::size_t to;
  std::string newText;
};

/// The fix of "diagnostic" in the text of "source", if it has one.
std::optional<TextEdit> fixOf(const vorn::SourceMap& source, const Diagnostic& diagnostic);

/// The fixes of "findings" that their rules mark safe to apply without a person, in the
/// order of the text and apart from one another.
std::vector<TextEdit> safeFixes(const Findings& findings, const vorn::SourceMap& source);

/// "text" with "edits" (in the order of the text, apart) applied.
std::string applied(const std::string& text, const std::vector<TextEdit>& edits);

}  // namespace cosim::diagnostics
