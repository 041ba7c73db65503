// The fixes of the diagnostics as edits of the file's text, which keep everything else as it
// is written: the value or name meant in place of the one written, a missing key added as the
// set command adds one, on a line of its own with the members' indentation.

#include "diagnostics/Fixes.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "diagnostics/RuleRegistry.h"
#include "diagnostics/TreeValues.h"
#include "nlohmann/json.hpp"
#include "vorn/TextEdit.h"

namespace cosim::diagnostics {

namespace {

// A missing key goes into the nearest object the file writes on the way to it, as its last
// member, wrapped in the objects missing between, in the layout of the members there.
std::optional<Fix> missingKeyFix(const vorn::SourceMap& source, const Diagnostic& diagnostic) {
  if (!diagnostic.replacement || diagnostic.line == 0) return std::nullopt;
  if (source.find(diagnostic.place.key) != nullptr) return std::nullopt;
  std::optional<vorn::TextEdit> edit = vorn::settingValueEdit(
      source, diagnostic.place.key, *diagnostic.replacement, vorn::MissingObjects::Written);
  if (!edit) return std::nullopt;
  return Fix{"Add " + nlohmann::json(nameOf(diagnostic.place.key)).dump(), std::move(*edit)};
}

}  // namespace

std::optional<Fix> fixOf(const vorn::SourceMap& source, const Diagnostic& diagnostic) {
  if (diagnostic.rule == Rule::MissingKey) return missingKeyFix(source, diagnostic);
  // A value or a name is replaced, never an object or a list that stands in for its place.
  const std::string& text = source.text();
  if (diagnostic.offset < text.size() &&
      (text[diagnostic.offset] == '{' || text[diagnostic.offset] == '[')) {
    return std::nullopt;
  }
  if (diagnostic.replacement && diagnostic.line != 0) {
    return Fix{"Replace with " + *diagnostic.replacement,
               {diagnostic.offset, diagnostic.length, *diagnostic.replacement}};
  }
  if (!diagnostic.suggestion || diagnostic.line == 0) return std::nullopt;
  const std::string replacement = nlohmann::json(*diagnostic.suggestion).dump();
  const std::string title =
      (diagnostic.place.atName ? "Rename to " : "Replace with ") + replacement;
  return Fix{title, {diagnostic.offset, diagnostic.length, replacement}};
}

std::vector<Fix> safeFixes(const Findings& findings, const vorn::SourceMap& source) {
  std::vector<Fix> fixes;
  for (const Diagnostic& diagnostic : findings.diagnostics) {
    if (!ruleEntry(diagnostic.rule).fixIsSafe) continue;
    std::optional<Fix> fix = fixOf(source, diagnostic);
    if (!fix) continue;
    // A key renamed to one that its object already has would be written twice.
    if (diagnostic.place.atName && diagnostic.suggestion &&
        source.find(diagnostic.place.key.substr(0, diagnostic.place.key.rfind('/') + 1) +
                    *diagnostic.suggestion) != nullptr) {
      continue;
    }
    fixes.push_back(std::move(*fix));
  }
  std::stable_sort(fixes.begin(), fixes.end(),
                   [](const Fix& a, const Fix& b) { return a.edit.offset < b.edit.offset; });
  // Of fixes that touch the same bytes, the first holds: another fix of the same place
  // would be written over it.
  std::vector<Fix> apart;
  for (Fix& fix : fixes) {
    if (!apart.empty()) {
      const vorn::TextEdit& last = apart.back().edit;
      if (fix.edit.offset < last.offset + last.length) continue;
      if (fix.edit.offset == last.offset && fix.edit.length == last.length) continue;
    }
    apart.push_back(std::move(fix));
  }
  return apart;
}

std::string applied(const std::string& text, const std::vector<Fix>& fixes) {
  std::string result;
  std::size_t at = 0;
  for (const Fix& fix : fixes) {
    result.append(text, at, fix.edit.offset - at);
    result += fix.edit.replacement;
    at = fix.edit.offset + fix.edit.length;
  }
  result.append(text, at, std::string::npos);
  return result;
}

}  // namespace cosim::diagnostics
