#include "Suggestions.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <string>
#include <vector>

#include "QueryCatalog.h"

namespace cosim::diagnostics {

namespace {

std::string folded(const std::string& text) {
  std::string out;
  for (const char c : text) {
    if (std::isalnum(static_cast<unsigned char>(c)) || static_cast<unsigned char>(c) >= 0x80) {
      out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
  }
  return out;
}

}  // namespace

std::optional<std::string> closestMatch(const std::string& written,
                                        const std::vector<std::string>& candidates) {
  const std::string key = folded(written);
  for (const std::string& candidate : candidates) {
    if (candidate != written && folded(candidate) == key) return candidate;
  }
  const std::size_t limit = std::max<std::size_t>(2, written.size() / 3);
  std::optional<std::string> best;
  std::size_t bestDistance = limit + 1;
  for (const std::string& candidate : candidates) {
    if (candidate == written) continue;
    const std::size_t distance = catalog::editDistance(written, candidate);
    if (distance < bestDistance) {
      best = candidate;
      bestDistance = distance;
    }
  }
  return best;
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
