#include "diagnostics/Suggestions.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "cosim/Resemblance.h"

namespace cosim::diagnostics {

namespace {

// A setting string may miss by about a third of its letters.
std::size_t allowedStringEdits(std::size_t length) { return std::max<std::size_t>(2, length / 3); }

}  // namespace

std::optional<std::string> closestMatch(const std::string& written,
                                        const std::vector<std::string>& candidates) {
  // The same but for case, blanks and punctuation first, then the fewest edits.
  for (const settings::Resemblance& rule :
       {settings::Resemblance{true, false, [](std::size_t) -> std::size_t { return 0; }},
        settings::Resemblance{false, false, allowedStringEdits}}) {
    const std::vector<std::string> closest = settings::closestNames(written, candidates, rule);
    if (!closest.empty()) return closest.front();
  }
  return std::nullopt;
}

std::string quoted(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

std::string quotedList(const std::vector<std::string>& words) {
  std::string text;
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (i > 0) text += i + 1 == words.size() ? " and " : ", ";
    text += quoted(words[i]);
  }
  return text;
}

}  // namespace cosim::diagnostics
