#pragma once
// How a name that a user wrote resembles the names that may have been meant: a misspelt
// settings key, setting string or query name. One search, with the rules that each of them
// needs as parameters.

#include <cstddef>
#include <cstdint>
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
  /// Only a candidate that begins with the written name resembles it, by the letters it adds
  /// ("Opposite" and "OppositeOrientation"); the edits are those letters.
  bool completesPrefix = false;
};

/// Insertions, deletions and substitutions (and, with "swapsAreOneEdit", swaps of neighbours)
/// that turn "a" into "b", letter case ignored.
std::size_t editDistance(std::string_view a, std::string_view b, bool swapsAreOneEdit = false);

/// Which characters a name holds once or more, and twice or more, as bits.
struct CharacterCounts {
  std::uint64_t once = 0;
  std::uint64_t twice = 0;
};

/// Names to be searched many times, each kept as it is compared (lower case, and folded where
/// the rule folds), so that a search over thousands of names costs each name that cannot be
/// close a few operations on its characters' bits rather than a table of edits.
class NameCandidates {
 public:
  NameCandidates(const std::vector<std::string>& names, bool foldPunctuation);

  /// Of the names, those that "written" resembles under "rule" (whose foldPunctuation must be
  /// the one given here), nearest first and, at the same distance, in the names' order; at
  /// most "count" of them. "written" itself is never one of them.
  std::vector<std::string> closest(std::string_view written, const Resemblance& rule,
                                   std::size_t count = 1) const;

 private:
  struct Candidate {
    const std::string* name;
    std::size_t comparedOffset;
    std::size_t comparedLength;
    CharacterCounts counts;
  };
  std::string_view comparedOf(const Candidate& candidate) const {
    return std::string_view(_compared).substr(candidate.comparedOffset, candidate.comparedLength);
  }
  /// The candidates that hold the same letters, whatever their digits: the copies of one
  /// name numbered through a large file ("Fluid-1" to "Fluid-970") are passed over together.
  struct Spelling {
    CharacterCounts letters;
    std::size_t first;  // the run of "_bySpelling" that holds their numbers
    std::size_t end;
  };
  bool _foldPunctuation;
  std::vector<Candidate> _candidates;
  std::string _compared;  // every candidate's compared form, one after the other
  std::vector<Spelling> _spellings;
  std::vector<std::size_t> _bySpelling;  // the candidates' numbers, ascending in each spelling
};

/// Of "candidates", those that "written" resembles under "rule", nearest first and, at the
/// same distance, in the candidates' order; at most "count" of them. "written" itself is never
/// one of them.
std::vector<std::string> closestNames(std::string_view written,
                                      const std::vector<std::string>& candidates,
                                      const Resemblance& rule, std::size_t count = 1);

}  // namespace cosim::settings
