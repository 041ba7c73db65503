#pragma once
// How a name that a user wrote resembles the names that may have been meant: a misspelt
// settings key, setting string or query name. One search, with the rules that each of them
// needs as parameters.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace cosim::settings {

/// How a written name is compared with a candidate.
struct Resemblance {
  /// Compare with letter case, blanks and punctuation taken out ("Quasi-Newton" and
  /// "quasinewton" are the same); bytes beyond ASCII are kept as letters of other scripts.
  bool foldPunctuation = false;
  /// A swap of two neighbouring letters counts as one edit rather than two.
  bool swapsAreOneEdit = false;
  /// The most edits by which a name of this many compared characters may miss; null for no
  /// limit.
  std::size_t (*allowedEdits)(std::size_t length) = nullptr;
};

/// Insertions, deletions and substitutions (and, with "swapsAreOneEdit", swaps of neighbours)
/// that turn "a" into "b", letter case ignored.
std::size_t editDistance(std::string_view a, std::string_view b, bool swapsAreOneEdit = false);

/// Of "candidates", those that "written" resembles under "rule", nearest first and, at the
/// same distance, in the candidates' order; at most "count" of them. "written" itself is never
/// one of them.
std::vector<std::string> closestNames(std::string_view written,
                                      const std::vector<std::string>& candidates,
                                      const Resemblance& rule, std::size_t count = 1);

}  // namespace cosim::settings
