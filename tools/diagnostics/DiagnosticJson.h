#pragma once
// Diagnostics as JSON for scripts, and as SARIF 2.1.0 for code-scanning services and
// editors' result viewers.

#include <nlohmann/json.hpp>
#include <string>

#include "diagnostics/Diagnostic.h"

namespace cosim::diagnostics {

using Json = nlohmann::ordered_json;

/// {"severity", "rule", "file", "line", "column", "endLine", "endColumn", "pointer",
/// "message", "libraryMessage", "notes", "queries", "suggestion", "help"}; the positions are
/// null without a place, columns count characters and the end is the column just past it.
Json diagnosticJson(const std::string& file, const Diagnostic& diagnostic);

/// {"file", "loaded", "diagnostics": [...], "errors", "warnings"}; without "withDiagnostics"
/// the array is left empty, for a writer that writes it a diagnostic at a time.
Json findingsJson(const Findings& findings, bool withDiagnostics = true);

/// One SARIF run of "cosim-settings" "version": its rules, and one result per diagnostic
/// with its physical location, columns counted in code points ("columnKind").
Json sarifJson(const Findings& findings, const std::string& version);

}  // namespace cosim::diagnostics
