/*
 * Ranks candidate names by how few edits separate them from a written name. closestNames can fold
 * both sides to lowercase letters and digits first, takes its limit from the length of the written
 * name as compared, measures candidates with editDistance and returns the nearest first. Letter
 * case costs nothing with or without folding.
 */
#include "cosim/Resemblance.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace cosim::settings {

namespace {

char lowered(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

std::string folded(std::string_view name) {
  std::string text;
  for (const char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    // Bytes from 0x80 up are kept, so that the non-ASCII letters of a UTF-8 name still count.
    if (std::isalnum(byte) != 0 || byte >= 0x80) text += lowered(c);
  }
  return text;
}

}  // namespace

std::size_t editDistance(std::string_view a, std::string_view b, bool swapsAreOneEdit) {
  // Three rows of the table: two back for a swap, one back, and the one being filled.
  std::vector<std::size_t> twoBack(b.size() + 1);
  std::vector<std::size_t> previous(b.size() + 1);
  std::vector<std::size_t> current(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) previous[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    current[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const bool same = lowered(a[i - 1]) == lowered(b[j - 1]);
      current[j] =
          std::min({previous[j] + 1, current[j - 1] + 1, previous[j - 1] + (same ? 0 : 1)});
      // With swaps allowed, "ab" against "ba" costs 1 instead of 2.
      if (swapsAreOneEdit && i > 1 && j > 1 && lowered(a[i - 1]) == lowered(b[j - 2]) &&
          lowered(a[i - 2]) == lowered(b[j - 1])) {
        current[j] = std::min(current[j], twoBack[j - 2] + 1);
      }
    }
    // The row just filled becomes "previous", where the return finds it, and the oldest row is
    // reused as "current".
    std::swap(twoBack, previous);
    std::swap(previous, current);
  }
  return previous[b.size()];
}

std::vector<std::string> closestNames(std::string_view written,
                                      const std::vector<std::string>& candidates,
                                      const Resemblance& rule, std::size_t count) {
  const std::string compared = rule.foldPunctuation ? folded(written) : std::string(written);
  // Without a function for the allowed edits, no candidate is too far.
  const std::size_t limit =
      rule.allowedEdits != nullptr ? rule.allowedEdits(compared.size()) : std::string::npos;
  std::vector<std::pair<std::size_t, const std::string*>> ranked;
  for (const std::string& candidate : candidates) {
    if (candidate == written) continue;
    const std::size_t edits = editDistance(
        compared, rule.foldPunctuation ? folded(candidate) : candidate, rule.swapsAreOneEdit);
    if (edits <= limit) ranked.emplace_back(edits, &candidate);
  }
  // Being stable, the sort leaves equally near names in the order of "candidates".
  std::stable_sort(ranked.begin(), ranked.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::string> names;
  for (std::size_t i = 0; i < ranked.size() && i < count; ++i) names.push_back(*ranked[i].second);
  return names;
}

}  // namespace cosim::settings
