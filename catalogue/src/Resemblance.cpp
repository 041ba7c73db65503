#include "cosim/Resemblance.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace cosim::settings {

namespace {

// Letter case is ASCII's: bytes beyond it are letters of other scripts, kept as they are.
char lowered(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool isAsciiLetterOrDigit(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// The name as it is compared: lower case, and with blanks and punctuation taken out where the
// rule folds.
void appendCompared(std::string& out, std::string_view name, bool foldPunctuation) {
  for (const char c : name) {
    if (!foldPunctuation || isAsciiLetterOrDigit(c) || static_cast<unsigned char>(c) >= 0x80) {
      out += lowered(c);
    }
  }
}

// Which characters a compared name holds once or more and twice or more, one bit for each
// letter and digit and a few bits shared by the rest. An edit adds at most one character and
// takes away at most one, which changes at most two of these bits, so two names that differ
// in n of them are at least n / 2 edits apart.
CharacterCounts countsOf(std::string_view compared) {
  CharacterCounts counts;
  for (const char c : compared) {
    const auto byte = static_cast<unsigned char>(c);
    const unsigned bit = byte >= 'a' && byte <= 'z'   ? byte - 'a'
                         : byte >= '0' && byte <= '9' ? 26U + (byte - '0')
                                                      : 36U + byte % 28U;
    const std::uint64_t mask = std::uint64_t{1} << bit;
    counts.twice |= counts.once & mask;
    counts.once |= mask;
  }
  return counts;
}

unsigned bitsSet(std::uint64_t bits) {
  bits -= (bits >> 1) & 0x5555555555555555ULL;
  bits = (bits & 0x3333333333333333ULL) + ((bits >> 2) & 0x3333333333333333ULL);
  bits = (bits + (bits >> 4)) & 0x0f0f0f0f0f0f0f0fULL;
  return static_cast<unsigned>((bits * 0x0101010101010101ULL) >> 56);
}

// The edits that the characters' bits alone show: half the bits that differ, rounded up.
std::size_t fewestEditsOfBits(const CharacterCounts& countsA, const CharacterCounts& countsB) {
  const unsigned differing =
      bitsSet(countsA.once ^ countsB.once) + bitsSet(countsA.twice ^ countsB.twice);
  return (differing + 1) / 2;
}

std::size_t fewestEdits(std::size_t lengthA, std::size_t lengthB, const CharacterCounts& countsA,
                        const CharacterCounts& countsB) {
  const std::size_t lengths = lengthA > lengthB ? lengthA - lengthB : lengthB - lengthA;
  return std::max<std::size_t>(lengths, fewestEditsOfBits(countsA, countsB));
}

// The bits of the characters but the digits': fewer bits differ, so that the edits they show
// are never more than the whole name's.
constexpr std::uint64_t kDigitBits = std::uint64_t{0x3FF} << 26;
CharacterCounts lettersOf(const CharacterCounts& counts) {
  return {counts.once & ~kDigitBits, counts.twice & ~kDigitBits};
}

// Three rows of the table of edits: two back for a swap, one back, and the one being filled.
struct EditRows {
  std::vector<std::size_t> twoBack;
  std::vector<std::size_t> previous;
  std::vector<std::size_t> current;
};

// The edits that turn "a" into "b", both compared byte for byte; a number above "limit" as
// soon as every way through the table has passed it (a way may skip a row by a swap, never
// two).
std::size_t editsWithin(std::string_view a, std::string_view b, bool swapsAreOneEdit,
                        std::size_t limit, EditRows& rows) {
  rows.twoBack.assign(b.size() + 1, 0);
  rows.previous.resize(b.size() + 1);
  rows.current.assign(b.size() + 1, 0);
  for (std::size_t j = 0; j <= b.size(); ++j) rows.previous[j] = j;
  std::size_t previousLeast = 0;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::vector<std::size_t>& current = rows.current;
    const std::vector<std::size_t>& previous = rows.previous;
    current[0] = i;
    std::size_t least = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const bool same = a[i - 1] == b[j - 1];
      current[j] =
          std::min({previous[j] + 1, current[j - 1] + 1, previous[j - 1] + (same ? 0 : 1)});
      if (swapsAreOneEdit && i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
        current[j] = std::min(current[j], rows.twoBack[j - 2] + 1);
      }
      least = std::min(least, current[j]);
    }
    if (least > limit && previousLeast > limit) return least;
    previousLeast = least;
    std::swap(rows.twoBack, rows.previous);
    std::swap(rows.previous, rows.current);
  }
  return rows.previous[b.size()];
}

}  // namespace

std::size_t editDistance(std::string_view a, std::string_view b, bool swapsAreOneEdit) {
  std::string loweredA;
  std::string loweredB;
  appendCompared(loweredA, a, false);
  appendCompared(loweredB, b, false);
  EditRows rows;
  return editsWithin(loweredA, loweredB, swapsAreOneEdit, std::string::npos, rows);
}

NameCandidates::NameCandidates(const std::vector<std::string>& names, bool foldPunctuation)
    : _foldPunctuation(foldPunctuation) {
  _candidates.reserve(names.size());
  for (const std::string& name : names) {
    const std::size_t offset = _compared.size();
    appendCompared(_compared, name, foldPunctuation);
    const std::size_t length = _compared.size() - offset;
    _candidates.push_back(
        {&name, offset, length, countsOf(std::string_view(_compared).substr(offset, length))});
  }
  std::vector<std::size_t> bySpelling(_candidates.size());
  for (std::size_t i = 0; i < bySpelling.size(); ++i) bySpelling[i] = i;
  const auto spelling = [&](std::size_t i) {
    const CharacterCounts letters = lettersOf(_candidates[i].counts);
    return std::pair(letters.once, letters.twice);
  };
  std::stable_sort(bySpelling.begin(), bySpelling.end(),
                   [&](std::size_t a, std::size_t b) { return spelling(a) < spelling(b); });
  std::vector<Spelling> spellings;
  for (std::size_t at = 0; at < bySpelling.size(); ++at) {
    if (spellings.empty() || spelling(bySpelling[at]) != spelling(bySpelling[at - 1])) {
      spellings.push_back({lettersOf(_candidates[bySpelling[at]].counts), at, at});
    }
    spellings.back().end = at + 1;
  }
  // Where every name is spelt with letters of its own, each is judged on its own anyway.
  if (spellings.size() < _candidates.size()) {
    _spellings = std::move(spellings);
    _bySpelling = std::move(bySpelling);
  }
}

std::vector<std::string> NameCandidates::closest(std::string_view written, const Resemblance& rule,
                                                 std::size_t count) const {
  std::string compared;
  appendCompared(compared, written, _foldPunctuation);
  const std::size_t limit =
      rule.allowedEdits != nullptr ? rule.allowedEdits(compared.size()) : std::string::npos;
  const CharacterCounts counts = countsOf(compared);
  // The candidates whose letters alone may lie within the allowed edits, in their order; all
  // of them where none is passed over. The bound only falls as names are found, so that one
  // passed over here would have been passed over in the search below too.
  std::vector<std::size_t> near;
  bool passedOver = false;
  if (!_spellings.empty() && !rule.completesPrefix && limit != std::string::npos) {
    const CharacterCounts letters = lettersOf(counts);
    for (const Spelling& spelling : _spellings) {
      if (fewestEditsOfBits(spelling.letters, letters) > limit) {
        passedOver = true;
        continue;
      }
      near.insert(near.end(), _bySpelling.begin() + static_cast<std::ptrdiff_t>(spelling.first),
                  _bySpelling.begin() + static_cast<std::ptrdiff_t>(spelling.end));
    }
    std::sort(near.begin(), near.end());
  }
  const std::size_t searched = passedOver ? near.size() : _candidates.size();
  // The nearest so far, at most "count", in the order a stable sort by edits would give.
  std::vector<std::pair<std::size_t, const std::string*>> ranked;
  EditRows rows;
  for (std::size_t i = 0; i < searched; ++i) {
    const Candidate& candidate = _candidates[passedOver ? near[i] : i];
    if (count == 0) break;
    // Once "count" names are found, another must be nearer than the last of them.
    if (ranked.size() == count && ranked.back().first == 0) break;
    const std::size_t bound = ranked.size() == count ? ranked.back().first - 1 : limit;
    std::size_t edits = 0;
    if (rule.completesPrefix) {
      const std::string_view other = comparedOf(candidate);
      if (other.size() < compared.size() || other.substr(0, compared.size()) != compared) continue;
      edits = other.size() - compared.size();
    } else {
      if (fewestEdits(candidate.comparedLength, compared.size(), candidate.counts, counts) >
          bound) {
        continue;
      }
      edits = editsWithin(compared, comparedOf(candidate), rule.swapsAreOneEdit, bound, rows);
    }
    if (edits > bound || *candidate.name == written) continue;
    const auto after =
        std::upper_bound(ranked.begin(), ranked.end(), edits,
                         [](std::size_t value, const auto& entry) { return value < entry.first; });
    ranked.emplace(after, edits, candidate.name);
    if (ranked.size() > count) ranked.pop_back();
  }
  std::vector<std::string> names;
  names.reserve(ranked.size());
  for (const auto& entry : ranked) names.push_back(*entry.second);
  return names;
}

std::vector<std::string> closestNames(std::string_view written,
                                      const std::vector<std::string>& candidates,
                                      const Resemblance& rule, std::size_t count) {
  return NameCandidates(candidates, rule.foldPunctuation).closest(written, rule, count);
}

}  // namespace cosim::settings
