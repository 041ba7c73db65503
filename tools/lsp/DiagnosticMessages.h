#pragma once
// check's diagnostics as the protocol publishes them, and the quick fixes of those that
// carry a fix.

#include <string>
#include <vector>

#include "diagnostics/RuleRegistry.h"
#include "lsp/DocumentAnalysis.h"

namespace cosim::lsp {

/// The severities chosen for rules, the last of a rule holding.
using RuleChoices = std::vector<diagnostics::RuleChoice>;

/// The "diagnostics" of a publishDiagnostics notification: one per diagnostic of check, at
/// its range, with the rule as code, the notes, the failing queries and the suggestion as
/// related information; the suggestion also ends the message.
nlohmann::ordered_json publishedDiagnostics(const DocumentAnalysis& analysis,
                                            const std::string& uri, const RuleChoices& rules);

/// The diagnostics of "loaded", an earlier analysis, that still stand in the text of "latest",
/// which did not load: those outside the text changed since, at their places now.
nlohmann::ordered_json keptDiagnostics(const DocumentAnalysis& loaded,
                                       const DocumentAnalysis& latest, const std::string& uri,
                                       const RuleChoices& rules);

/// The quick fixes of the diagnostics that touch "range": the suggested value or key name
/// put in place, a missing key added with an example value.
nlohmann::ordered_json quickFixes(const DocumentAnalysis& analysis, const std::string& uri,
                                  const TextRange& range, const RuleChoices& rules);

/// The rules' severities that a client chose in its settings: {"unfed-input": "off", ...}.
/// Entries that name no rule or level are passed over.
RuleChoices ruleChoicesOf(const nlohmann::ordered_json& rules);

}  // namespace cosim::lsp
