#pragma once
// check's diagnostics as the protocol publishes them, and the quick fixes of those that
// carry a fix.

#include <string>

#include "DocumentAnalysis.h"

namespace cosim::lsp {

/// The "diagnostics" of a publishDiagnostics notification: one per diagnostic of check, at
/// its range, with the rule as code, the notes, the failing queries and the suggestion as
/// related information.
nlohmann::ordered_json publishedDiagnostics(const DocumentAnalysis& analysis,
                                            const std::string& uri);

/// The quick fixes of the diagnostics that touch "range" (a protocol range): the suggested
/// value or key name put in place, a missing key added with an example value.
nlohmann::ordered_json quickFixes(const DocumentAnalysis& analysis, const std::string& uri,
                                  const nlohmann::ordered_json& range);

}  // namespace cosim::lsp
