#pragma once
// check's diagnostics as the protocol publishes them, and the quick fixes of those that
// carry a fix.

#include <string>

#include "lsp/DocumentAnalysis.h"

namespace cosim::lsp {

/// The "diagnostics" of a publishDiagnostics notification: one per diagnostic of check, at
/// its range, with the rule as code, the notes, the failing queries and the suggestion as
/// related information; the suggestion also ends the message.
nlohmann::ordered_json publishedDiagnostics(const DocumentAnalysis& analysis,
                                            const std::string& uri);

/// The diagnostics of "loaded", an earlier analysis, that still stand in the text of "latest",
/// which did not load: those outside the text changed since, at their places now.
nlohmann::ordered_json keptDiagnostics(const DocumentAnalysis& loaded,
                                       const DocumentAnalysis& latest, const std::string& uri);

/// The quick fixes of the diagnostics that touch "range": the suggested value or key name
/// put in place, a missing key added with an example value.
nlohmann::ordered_json quickFixes(const DocumentAnalysis& analysis, const std::string& uri,
                                  const TextRange& range);

}  // namespace cosim::lsp
