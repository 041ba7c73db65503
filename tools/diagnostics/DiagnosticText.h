#pragma once
// Diagnostics as a compiler prints them: "file:line:column: error: message", the JSON
// pointer, the line of the file with the value underlined, then notes and the fix.

#include <iosfwd>
#include <string>

#include "diagnostics/Diagnostic.h"
#include "vorn/SourceMap.h"

namespace cosim::diagnostics {

enum class ColorChoice { Auto, Always, Never };

/// Whether to colour: "always" and "never" decide; "auto" colours a terminal unless the
/// NO_COLOR variable is set to anything but the empty string, or TERM is "dumb".
bool useColor(ColorChoice choice, bool isTerminal);

/// "text" as a terminal gets it: control characters and bytes that are not UTF-8 escaped,
/// and a very long text cut to its start and end.
std::string shown(const std::string& text);

/// "file:line:column" ("file" alone for a diagnostic without a place).
std::string locationText(const std::string& file, const Diagnostic& diagnostic);

/// "file:line:column: message", for a line of its own in another command's output.
std::string locatedMessage(const std::string& file, const Diagnostic& diagnostic);

/// One diagnostic with its source line, notes, suggestion and help.
void writeDiagnostic(std::ostream& out, const std::string& file, const Diagnostic& diagnostic,
                     const vorn::SourceMap& source, bool color);

/// "3 errors, 2 warnings", or "no problems"; under "strict" it says that the warnings count.
std::string summaryLine(const Findings& findings, bool strict);

}  // namespace cosim::diagnostics
