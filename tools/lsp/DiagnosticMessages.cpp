#include "lsp/DiagnosticMessages.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "diagnostics/Diagnostic.h"
#include "diagnostics/RuleRegistry.h"
#include "lsp/LanguageFeatures.h"

namespace cosim::lsp {

namespace {

using diagnostics::Diagnostic;
using diagnostics::Rule;

constexpr int kErrorSeverity = 1;
constexpr int kWarningSeverity = 2;

// An edit of the document: "newText" in place of bytes "from" to "to".
struct Edit {
  std::string title;
  std::size_t from;
  std::size_t to;
  std::string newText;
};

std::string nameOf(const std::string& key) { return key.substr(key.rfind('/') + 1); }

// The blanks that open the line holding byte "at".
std::string indentOfLine(const std::string& text, std::size_t at) {
  const std::size_t newline = text.rfind('\n', at);
  const std::size_t lineStart = newline == std::string::npos ? 0 : newline + 1;
  const std::size_t end = std::min(text.find_first_not_of(" \t", lineStart), at);
  return text.substr(lineStart, end - lineStart);
}

// How the file lays out the members of the object that opens at "brace": the indentation of
// its first member when that sits on a line of its own, else one step (two blanks) deeper
// than the brace's line.
struct MemberLayout {
  std::string braceIndent;
  std::string indent;
  std::string lineEnd;
  bool ownLines = true;  // false for an object written on one line
};

MemberLayout memberLayout(const std::string& text, std::size_t brace) {
  MemberLayout layout;
  layout.braceIndent = indentOfLine(text, brace);
  layout.lineEnd = text.find("\r\n") != std::string::npos ? "\r\n" : "\n";
  layout.indent = layout.braceIndent + "  ";
  const std::size_t next = text.find_first_not_of(" \t\r\n", brace + 1);
  if (next == std::string::npos || text[next] == '}') return layout;
  const std::size_t newline = text.find('\n', brace + 1);
  if (newline == std::string::npos || newline > next) {
    layout.ownLines = false;
  } else {
    layout.indent = indentOfLine(text, next);
  }
  return layout;
}

// "Name": value wrapped in the objects "levels" names on the way down, outermost first; each
// object that opens puts its member on a line of its own, one step deeper.
std::string nestedMember(const std::vector<std::string>& levels, const std::string& value,
                         const MemberLayout& layout) {
  const std::string step = layout.indent.size() > layout.braceIndent.size()
                               ? layout.indent.substr(layout.braceIndent.size())
                               : "  ";
  std::string text;
  std::string indent = layout.indent;
  for (std::size_t i = 0; i + 1 < levels.size(); ++i) {
    indent += step;
    text += Json(levels[i]).dump() + ": {" + layout.lineEnd + indent;
  }
  text += Json(levels.back()).dump() + ": " + value;
  for (std::size_t i = 0; i + 1 < levels.size(); ++i) {
    indent.erase(indent.size() - step.size());
    text += layout.lineEnd + indent + "}";
  }
  return text;
}

// A missing key is placed at the opening brace of the nearest object the file has: the key
// goes in there as its first member, on a line of its own with the members' indentation,
// wrapped in the objects that are missing on the way.
std::optional<Edit> missingKeyEdit(const vorn::SourceMap& source, const Diagnostic& diagnostic) {
  if (!diagnostic.replacement || diagnostic.line == 0) return std::nullopt;
  const std::string& example = *diagnostic.replacement;
  const std::string& text = source.text();
  const std::size_t brace = diagnostic.offset;
  if (brace >= text.size() || text[brace] != '{') return std::nullopt;
  // The levels from the present object down to the key.
  std::string present = diagnostic.place.key;
  std::vector<std::string> missing;
  while (!present.empty() && source.find(present) == nullptr) {
    missing.insert(missing.begin(), nameOf(present));
    present = present.substr(0, present.rfind('/'));
  }
  if (missing.empty()) return std::nullopt;
  const MemberLayout layout = memberLayout(text, brace);
  const std::string title = "Add " + Json(nameOf(diagnostic.place.key)).dump();
  const std::size_t next = text.find_first_not_of(" \t\r\n", brace + 1);
  if (next != std::string::npos && text[next] == '}') {
    // An empty object: the member alone between the braces.
    return Edit{title, brace + 1, next,
                layout.lineEnd + layout.indent + nestedMember(missing, example, layout) +
                    layout.lineEnd + layout.braceIndent};
  }
  if (!layout.ownLines) {
    return Edit{title, brace + 1, brace + 1, " " + nestedMember(missing, example, layout) + ","};
  }
  return Edit{title, brace + 1, brace + 1,
              layout.lineEnd + layout.indent + nestedMember(missing, example, layout) + ","};
}

std::optional<Edit> fixOf(const vorn::SourceMap& source, const Diagnostic& diagnostic) {
  if (diagnostic.rule == Rule::MissingKey) return missingKeyEdit(source, diagnostic);
  // A value or a name is replaced, never an object or a list that stands in for its place.
  const std::string& text = source.text();
  if (diagnostic.offset < text.size() &&
      (text[diagnostic.offset] == '{' || text[diagnostic.offset] == '[')) {
    return std::nullopt;
  }
  if (diagnostic.replacement && diagnostic.line != 0) {
    return Edit{"Replace with " + *diagnostic.replacement, diagnostic.offset,
                diagnostic.offset + diagnostic.length, *diagnostic.replacement};
  }
  if (!diagnostic.suggestion || diagnostic.line == 0) return std::nullopt;
  const std::string replacement = Json(*diagnostic.suggestion).dump();
  const std::string title =
      (diagnostic.place.atName ? "Rename to " : "Replace with ") + replacement;
  return Edit{title, diagnostic.offset, diagnostic.offset + diagnostic.length, replacement};
}

// Clients that show a diagnostic's message alone still see the value meant.
std::string messageOf(const Diagnostic& diagnostic) {
  if (!diagnostic.suggestion || diagnostic.message.find("did you mean") != std::string::npos) {
    return diagnostic.message;
  }
  return diagnostic.message + "; did you mean " + Json(*diagnostic.suggestion).dump() + "?";
}

Json publishedDiagnostic(const Diagnostic& diagnostic, const Json& range, const std::string& uri) {
  Json related = Json::array();
  auto relate = [&](const std::string& message) {
    related.push_back({{"location", {{"uri", uri}, {"range", range}}}, {"message", message}});
  };
  for (const std::string& note : diagnostic.notes) relate(note);
  if (diagnostic.suggestion) relate("did you mean " + Json(*diagnostic.suggestion).dump() + "?");
  if (diagnostic.help) relate("help: " + *diagnostic.help);
  Json entry = {
      {"range", range},
      {"severity",
       diagnostic.severity == diagnostics::Severity::Error ? kErrorSeverity : kWarningSeverity},
      {"code", std::string(diagnostics::ruleId(diagnostic.rule))},
      {"codeDescription", {{"href", diagnostics::ruleHelpUri(diagnostic.rule)}}},
      {"source", "cosim-settings"},
      {"message", messageOf(diagnostic)}};
  if (!related.empty()) entry["relatedInformation"] = std::move(related);
  return entry;
}

}  // namespace

Json publishedDiagnostics(const DocumentAnalysis& analysis, const std::string& uri) {
  Json published = Json::array();
  for (std::size_t i = 0; i < analysis.findings.diagnostics.size(); ++i) {
    published.push_back(
        publishedDiagnostic(analysis.findings.diagnostics[i], rangeJson(analysis.ranges[i]), uri));
  }
  return published;
}

Json keptDiagnostics(const DocumentAnalysis& loaded, const DocumentAnalysis& latest,
                     const std::string& uri) {
  // The text before the first changed byte and after the last is the same in both; a
  // diagnostic there moves with it, one in the changed part is dropped.
  const std::string_view before = loaded.source.text();
  const std::string_view now = latest.source.text();
  const std::size_t shortest = std::min(before.size(), now.size());
  std::size_t prefix = 0;
  while (prefix < shortest && before[prefix] == now[prefix]) ++prefix;
  std::size_t suffix = 0;
  while (suffix < shortest - prefix &&
         before[before.size() - 1 - suffix] == now[now.size() - 1 - suffix]) {
    ++suffix;
  }
  Json kept = Json::array();
  for (const Diagnostic& diagnostic : loaded.findings.diagnostics) {
    Json range;
    if (diagnostic.line == 0) {
      range = rangeJson(latest.lines, 0, 0);
    } else if (diagnostic.offset + diagnostic.length <= prefix) {
      range = rangeJson(latest.lines, diagnostic.offset, diagnostic.offset + diagnostic.length);
    } else if (diagnostic.offset >= before.size() - suffix) {
      const std::size_t moved = diagnostic.offset - before.size() + now.size();
      range = rangeJson(latest.lines, moved, moved + diagnostic.length);
    } else {
      continue;
    }
    kept.push_back(publishedDiagnostic(diagnostic, range, uri));
  }
  return kept;
}

Json quickFixes(const DocumentAnalysis& analysis, const std::string& uri, const TextRange& range) {
  Json actions = Json::array();
  for (std::size_t i = 0; i < analysis.findings.diagnostics.size(); ++i) {
    if (!touches(analysis.ranges[i], range)) continue;
    const Diagnostic& diagnostic = analysis.findings.diagnostics[i];
    const std::optional<Edit> edit = fixOf(analysis.source, diagnostic);
    if (!edit) continue;
    actions.push_back(
        {{"title", edit->title},
         {"kind", "quickfix"},
         {"diagnostics",
          Json::array({publishedDiagnostic(diagnostic, rangeJson(analysis.ranges[i]), uri)})},
         {"isPreferred", true},
         {"edit",
          {{"changes",
            {{uri, Json::array({{{"range", rangeJson(analysis.lines, edit->from, edit->to)},
                                 {"newText", edit->newText}}})}}}}}});
  }
  return actions;
}

}  // namespace cosim::lsp
