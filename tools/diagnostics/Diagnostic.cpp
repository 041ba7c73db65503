/*
 * Makes the text forms of a diagnostic's parts and the common kind of warning, and counts findings
 * by severity. The functions keep no state between calls, and none looks anything up in the source
 * text.
 */
#include "diagnostics/Diagnostic.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "vorn/SourceMap.h"

namespace cosim::diagnostics {

namespace {

// A call without a parenthesis comes back whole, since find then gives npos.
std::string queryName(const std::string& call) { return call.substr(0, call.find('(')); }

}  // namespace

std::string pointerOf(const Place& place) {
  std::string pointer = vorn::pointerOfKey(place.key);
  if (place.element) pointer += "/" + std::to_string(*place.element);
  return pointer;
}

Diagnostic warningAt(Rule rule, const std::string& key, std::string message, std::string note) {
  Diagnostic diagnostic;
  diagnostic.severity = Severity::Warning;
  diagnostic.rule = rule;
  diagnostic.place = {key};
  diagnostic.message = std::move(message);
  if (!note.empty()) diagnostic.notes.push_back(std::move(note));
  return diagnostic;
}

std::string_view severityName(Severity severity) {
  return severity == Severity::Error ? "error" : "warning";
}

std::size_t Findings::count(Severity severity) const {
  return static_cast<std::size_t>(
      std::count_if(diagnostics.begin(), diagnostics.end(),
                    [&](const Diagnostic& diagnostic) { return diagnostic.severity == severity; }));
}

std::string queriesNote(const std::vector<std::string>& queries) {
  std::vector<std::string> names;
  for (const std::string& call : queries) {
    const std::string name = queryName(call);
    // A linear search keeps the names in order of first appearance, which a set would lose.
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
  }
  if (names.empty()) return "";
  // Four names read well in a line; past that, three and a count.
  const std::size_t shown = names.size() <= 4 ? names.size() : 3;
  std::string text;
  for (std::size_t i = 0; i < shown; ++i) {
    // " and " joins the last name only when all are shown: four give "a, b, c and d", five give
    // "a, b, c and 2 more".
    if (i > 0) text += i + 1 == shown && shown == names.size() ? " and " : ", ";
    text += names[i];
  }
  if (shown < names.size()) text += " and " + std::to_string(names.size() - shown) + " more";
  return text + (names.size() == 1 ? " fails" : " fail") + " because of this";
}

}  // namespace cosim::diagnostics
