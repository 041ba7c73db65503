// The fixes of the diagnostics as edits of the file's text, which keep everything else as it
// is written: the value or name meant in place of the one written, a missing key added on a
// line of its own with the members' indentation.

#include "diagnostics/Fixes.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "diagnostics/RuleRegistry.h"
#include "diagnostics/TreeValues.h"
#include "nlohmann/json.hpp"

namespace cosim::diagnostics {

namespace {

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
    text += nlohmann::json(levels[i]).dump() + ": {" + layout.lineEnd + indent;
  }
  text += nlohmann::json(levels.back()).dump() + ": " + value;
  for (std::size_t i = 0; i + 1 < levels.size(); ++i) {
    indent.erase(indent.size() - step.size());
    text += layout.lineEnd + indent + "}";
  }
  return text;
}

// A missing key is placed at the opening brace of the nearest object the file has: the key
// goes in there as its first member, on a line of its own with the members' indentation,
// wrapped in the objects that are missing on the way.
std::optional<TextEdit> missingKeyEdit(const vorn::SourceMap& source,
                                       const Diagnostic& diagnostic) {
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
  const std::string title = "Add " + nlohmann::json(nameOf(diagnostic.place.key)).dump();
  const std::size_t next = text.find_first_not_of(" \t\r\n", brace + 1);
  if (next != std::string::npos && text[next] == '}') {
    // An empty object: the member alone between the braces.
    return TextEdit{title, brace + 1, next,
                    layout.lineEnd + layout.indent + nestedMember(missing, example, layout) +
                        layout.lineEnd + layout.braceIndent};
  }
  if (!layout.ownLines) {
    return TextEdit{title, brace + 1, brace + 1,
                    " " + nestedMember(missing, example, layout) + ","};
  }
  return TextEdit{title, brace + 1, brace + 1,
                  layout.lineEnd + layout.indent + nestedMember(missing, example, layout) + ","};
}

}  // namespace

std::optional<TextEdit> fixOf(const vorn::SourceMap& source, const Diagnostic& diagnostic) {
  if (diagnostic.rule == Rule::MissingKey) return missingKeyEdit(source, diagnostic);
  // A value or a name is replaced, never an object or a list that stands in for its place.
  const std::string& text = source.text();
  if (diagnostic.offset < text.size() &&
      (text[diagnostic.offset] == '{' || text[diagnostic.offset] == '[')) {
    return std::nullopt;
  }
  if (diagnostic.replacement && diagnostic.line != 0) {
    return TextEdit{"Replace with " + *diagnostic.replacement, diagnostic.offset,
                    diagnostic.offset + diagnostic.length, *diagnostic.replacement};
  }
  if (!diagnostic.suggestion || diagnostic.line == 0) return std::nullopt;
  const std::string replacement = nlohmann::json(*diagnostic.suggestion).dump();
  const std::string title =
      (diagnostic.place.atName ? "Rename to " : "Replace with ") + replacement;
  return TextEdit{title, diagnostic.offset, diagnostic.offset + diagnostic.length, replacement};
}

std::vector<TextEdit> safeFixes(const Findings& findings, const vorn::SourceMap& source) {
  std::vector<TextEdit> edits;
  for (const Diagnostic& diagnostic : findings.diagnostics) {
    if (!ruleEntry(diagnostic.rule).fixIsSafe) continue;
    std::optional<TextEdit> edit = fixOf(source, diagnostic);
    if (!edit) continue;
    // A key renamed to one that its object already has would be written twice.
    if (diagnostic.place.atName && diagnostic.suggestion &&
        source.find(diagnostic.place.key.substr(0, diagnostic.place.key.rfind('/') + 1) +
                    *diagnostic.suggestion) != nullptr) {
      continue;
    }
    edits.push_back(std::move(*edit));
  }
  std::stable_sort(edits.begin(), edits.end(),
                   [](const TextEdit& a, const TextEdit& b) { return a.from < b.from; });
  // Of edits that touch the same bytes, the first holds: another fix of the same place
  // would be written over it.
  std::vector<TextEdit> apart;
  for (TextEdit& edit : edits) {
    if (!apart.empty() && edit.from < apart.back().to) continue;
    if (!apart.empty() && edit.from == apart.back().from && edit.to == apart.back().to) continue;
    apart.push_back(std::move(edit));
  }
  return apart;
}

std::string applied(const std::string& text, const std::vector<TextEdit>& edits) {
  std::string result;
  std::size_t at = 0;
  for (const TextEdit& edit : edits) {
    result.append(text, at, edit.from - at);
    result += edit.newText;
    at = edit.to;
  }
  result.append(text, at, std::string::npos);
  return result;
}

}  // namespace cosim::diagnostics
