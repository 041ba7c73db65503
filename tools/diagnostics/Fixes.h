#pragma once
// The fixes of diagnostics as edits of the settings file's text, shared by the language
// server's quick fixes and check --fix.

#include <optional>
#include <string>
#include <vector>

#include "diagnostics/Diagnostic.h"
#include "vorn/SourceMap.h"
#include "vorn/TextEdit.h"

namespace cosim::diagnostics {

/// An edit of the text, titled for a person ("Replace with \"Quasi-Newton\"",
/// "Add \"RelaxationFactor\"").
struct Fix {
  std::string title;
  vorn::TextEdit edit;
};

/// The fix of "diagnostic" in the text of "source", if it has one.
std::optional<Fix> fixOf(const vorn::SourceMap& source, const Diagnostic& diagnostic);

/// The fixes of "findings" that their rules mark safe to apply without a person, in the
/// order of the text and apart from one another.
std::vector<Fix> safeFixes(const Findings& findings, const vorn::SourceMap& source);

/// "text" with "fixes" (in the order of the text, apart) applied.
std::string applied(const std::string& text, const std::vector<Fix>& fixes);

}  // namespace cosim::diagnostics
