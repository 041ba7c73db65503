/*
 * Turns the findings of an analysis into the JSON that a language client expects: published
 * diagnostics, diagnostics carried over to a newer text, and quick fixes. All three pass each
 * finding through the client's rule choices first, so a rule switched off yields neither a
 * diagnostic nor a fix. They then share one builder for the entry, which keeps the shape the same
 * wherever a diagnostic appears. Positions come from byte offsets, converted with the line table
 * of the text the client now shows.
 */
#include "lsp/DiagnosticMessages.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "diagnostics/Diagnostic.h"
#include "diagnostics/Fixes.h"
#include "diagnostics/RuleRegistry.h"
#include "lsp/LanguageFeatures.h"
#include "vorn/TextEdit.h"

namespace cosim::lsp {

namespace {

using diagnostics::Diagnostic;

// The protocol's own numbers for error and warning.
constexpr int kErrorSeverity = 1;
constexpr int kWarningSeverity = 2;

// Clients that show a diagnostic's message alone still see the value meant.
std::string messageOf(const Diagnostic& diagnostic) {
  // A message that already asks the question is left as it is, so the suggestion is not told
  // twice. Dumping it as JSON adds the quotes and escapes.
  if (!diagnostic.suggestion || diagnostic.message.find("did you mean") != std::string::npos) {
    return diagnostic.message;
  }
  return diagnostic.message + "; did you mean " + Json(*diagnostic.suggestion).dump() + "?";
}

Json publishedDiagnostic(const Diagnostic& diagnostic, diagnostics::Severity severity,
                         const Json& range, const std::string& uri) {
  Json related = Json::array();
  // The protocol wants a location for each related entry; notes have no place of their own, so
  // they take the diagnostic's range.
  auto relate = [&](const std::string& message) {
    related.push_back({{"location", {{"uri", uri}, {"range", range}}}, {"message", message}});
  };
  for (const std::string& note : diagnostic.notes) relate(note);
  if (diagnostic.suggestion) relate("did you mean " + Json(*diagnostic.suggestion).dump() + "?");
  if (diagnostic.help) relate("help: " + *diagnostic.help);
  Json entry = {
      {"range", range},
      {"severity", severity == diagnostics::Severity::Error ? kErrorSeverity : kWarningSeverity},
      {"code", std::string(diagnostics::ruleId(diagnostic.rule))},
      {"codeDescription", {{"href", diagnostics::ruleHelpUri(diagnostic.rule)}}},
      {"source", "cosim-settings"},
      {"message", messageOf(diagnostic)}};
  // Left out when there is nothing to relate, instead of sending an empty array.
  if (!related.empty()) entry["relatedInformation"] = std::move(related);
  return entry;
}

}  // namespace

Json publishedDiagnostics(const DocumentAnalysis& analysis, const std::string& uri,
                          const RuleChoices& rules) {
  Json published = Json::array();
  // The index ties each diagnostic to its range, so "ranges" must be as long as the list of
  // diagnostics and in the same order.
  for (std::size_t i = 0; i < analysis.findings.diagnostics.size(); ++i) {
    const Diagnostic& diagnostic = analysis.findings.diagnostics[i];
    const std::optional<diagnostics::Severity> severity = chosenSeverity(diagnostic, rules);
    if (!severity) continue;
    published.push_back(
        publishedDiagnostic(diagnostic, *severity, rangeJson(analysis.ranges[i]), uri));
  }
  return published;
}

// The client may send any JSON here: what is no object gives no choices, and an entry that cannot
// be read is skipped without dropping the others. The order is kept, as the last choice for a rule
// holds.
RuleChoices ruleChoicesOf(const Json& rules) {
  RuleChoices choices;
  if (!rules.is_object()) return choices;
  for (const auto& [id, level] : rules.items()) {
    if (!level.is_string()) continue;
    std::string problem;
    const auto choice = diagnostics::parseRuleChoice(id + "=" + level.get<std::string>(), problem);
    if (choice) choices.push_back(*choice);
  }
  return choices;
}

// Compares the two texts from both ends and sorts each old diagnostic into one of three cases:
// before the change, after it, or touching it. Ranges are counted anew from the latest text, since
// an edit may shift lines even where the bytes are the same.
Json keptDiagnostics(const DocumentAnalysis& loaded, const DocumentAnalysis& latest,
                     const std::string& uri, const RuleChoices& rules) {
  // The text before the first changed byte and after the last is the same in both; a
  // diagnostic there moves with it, one in the changed part is dropped.
  const std::string_view before = loaded.source.text();
  const std::string_view now = latest.source.text();
  const std::size_t shortest = std::min(before.size(), now.size());
  std::size_t prefix = 0;
  while (prefix < shortest && before[prefix] == now[prefix]) ++prefix;
  std::size_t suffix = 0;
  // The suffix may not reach into the prefix, or repeated text would count twice: from "aa" to
  // "aaa" the prefix is 2 and the suffix stays 0.
  while (suffix < shortest - prefix &&
         before[before.size() - 1 - suffix] == now[now.size() - 1 - suffix]) {
    ++suffix;
  }
  Json kept = Json::array();
  for (const Diagnostic& diagnostic : loaded.findings.diagnostics) {
    const std::optional<diagnostics::Severity> severity = chosenSeverity(diagnostic, rules);
    if (!severity) continue;
    Json range;
    // A diagnostic without a place stands at the start of the file, whatever was edited.
    if (diagnostic.line == 0) {
      range = rangeJson(latest.lines, 0, 0);
    } else if (diagnostic.offset + diagnostic.length <= prefix) {
      range = rangeJson(latest.lines, diagnostic.offset, diagnostic.offset + diagnostic.length);
    } else if (diagnostic.offset >= before.size() - suffix) {
      // With 100 bytes before and 103 now, offset 90 becomes 93. The subtraction wraps below zero,
      // but the unsigned addition brings it back to the right value.
      const std::size_t moved = diagnostic.offset - before.size() + now.size();
      range = rangeJson(latest.lines, moved, moved + diagnostic.length);
    } else {
      continue;
    }
    kept.push_back(publishedDiagnostic(diagnostic, *severity, range, uri));
  }
  return kept;
}

// Offers one action per diagnostic that touches the asked range, is not switched off and has a
// fix. The fix is worked out last, after the cheaper tests.
Json quickFixes(const DocumentAnalysis& analysis, const std::string& uri, const TextRange& range,
                const RuleChoices& rules) {
  Json actions = Json::array();
  for (std::size_t i = 0; i < analysis.findings.diagnostics.size(); ++i) {
    if (!touches(analysis.ranges[i], range)) continue;
    const Diagnostic& diagnostic = analysis.findings.diagnostics[i];
    const std::optional<diagnostics::Severity> severity = chosenSeverity(diagnostic, rules);
    if (!severity) continue;
    const std::optional<diagnostics::Fix> fix = diagnostics::fixOf(analysis.source, diagnostic);
    if (!fix) continue;
    const vorn::TextEdit& edit = fix->edit;
    // The action repeats the diagnostic just as it was published, so that the client can tie the
    // two together. The edit's offsets count in the analysed text, so its range is only right for
    // that text.
    actions.push_back(
        {{"title", fix->title},
         {"kind", "quickfix"},
         {"diagnostics", Json::array({publishedDiagnostic(diagnostic, *severity,
                                                          rangeJson(analysis.ranges[i]), uri)})},
         {"isPreferred", true},
         {"edit",
          {{"changes",
            {{uri, Json::array({{{"range", rangeJson(analysis.lines, edit.offset,
                                                     edit.offset + edit.length)},
                                 {"newText", edit.replacement}}})}}}}}});
  }
  return actions;
}

}  // namespace cosim::lsp
