/*
 * Picks the declared or accepted word that a mistyped one most resembles, and words the lists of
 * names that notes quote. A match is sought in steps from the strictest rule to the loosest, and
 * the first step that finds something decides. For many lookups against one list, DeclaredNames
 * builds its two candidate lists once and keeps a verdict per written name, so both of its
 * accessors share one search. The quoting helpers at the end also serve other callers.
 */
#include "diagnostics/Suggestions.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "cosim/Resemblance.h"

namespace cosim::diagnostics {

namespace {

// A setting string may miss by about a third of its letters.
std::size_t allowedStringEdits(std::size_t length) { return std::max<std::size_t>(2, length / 3); }

std::size_t noEdits(std::size_t) { return 0; }

// The first field agrees with the flag a NameCandidates is built with: the two rules with true are
// asked of the folded list, kFewEdits of the plain one.
const settings::Resemblance kSameButForCase{true, false, noEdits};
// A length of 12 allows 4 edits; a length of 3 still allows 2.
const settings::Resemblance kFewEdits{false, false, allowedStringEdits};
const settings::Resemblance kCompletion{true, false, nullptr, true};

// Fewer letters than this begin too many words to mean one.
constexpr std::size_t kShortestBeginning = 4;

// The same but for case, blanks and punctuation first, then the fewest edits, then the
// shortest that the written word begins ("Opposite" for "OppositeOrientation").
std::optional<std::string> closestOf(const std::string& written,
                                     const settings::NameCandidates& folded,
                                     const settings::NameCandidates& plain) {
  for (const auto& [candidates, rule] :
       {std::pair(&folded, &kSameButForCase), std::pair(&plain, &kFewEdits)}) {
    const std::vector<std::string> closest = candidates->closest(written, *rule);
    if (!closest.empty()) return closest.front();
  }
  // Runs only after both stricter rules found nothing, so "Opp" gets no completion while "Oppo"
  // may.
  if (written.size() < kShortestBeginning) return std::nullopt;
  const std::vector<std::string> completed = folded.closest(written, kCompletion);
  if (!completed.empty()) return completed.front();
  return std::nullopt;
}

}  // namespace

std::optional<std::string> closestMatch(const std::string& written,
                                        const std::vector<std::string>& candidates) {
  return closestOf(written, settings::NameCandidates(candidates, true),
                   settings::NameCandidates(candidates, false));
}

DeclaredNames::DeclaredNames(const std::vector<std::string>& names)
    : _names(names), _folded(names, true), _plain(names, false) {}

const std::optional<std::string>& DeclaredNames::suggestion(const std::string& written) {
  return verdictOn(written).suggestion;
}

const std::string& DeclaredNames::quotedNames(const std::string& written) {
  return verdictOn(written).quoted;
}

// The returned reference stays valid while this object lives, as a map never moves its entries
// when others are added.
const DeclaredNames::Verdict& DeclaredNames::verdictOn(const std::string& written) {
  const auto known = _verdicts.find(written);
  if (known != _verdicts.end()) return known->second;
  Verdict verdict;
  if (_names.size() <= kQuotedNames) {
    verdict.suggestion = closestOf(written, _folded, _plain);
    verdict.quoted = _names.empty() ? "none" : quotedList(_names);
  } else {
    // The nearest by edits, the first of which is the suggestion where no name is the same
    // but for case and punctuation.
    std::vector<std::string> shown = _plain.closest(written, kFewEdits, kQuotedNames);
    const std::vector<std::string> same = _folded.closest(written, kSameButForCase);
    verdict.suggestion = !same.empty()    ? std::optional(same.front())
                         : !shown.empty() ? std::optional(shown.front())
                                          : std::nullopt;
    // Fills the places the near names left, in declared order and without repeats. With 12 names
    // of which 3 are near, 5 more are added and the text ends in "and 4 more".
    for (const std::string& name : _names) {
      if (shown.size() == kQuotedNames) break;
      if (name != written && std::find(shown.begin(), shown.end(), name) == shown.end()) {
        shown.push_back(name);
      }
    }
    for (const std::string& name : shown) verdict.quoted += quoted(name) + ", ";
    // Takes off the last ", ", which needs at least one name in "shown".
    verdict.quoted.resize(verdict.quoted.size() - 2);
    verdict.quoted += " and " + std::to_string(_names.size() - shown.size()) + " more";
  }
  return _verdicts.emplace(written, std::move(verdict)).first->second;
}

std::string quoted(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

// Two words are joined by " and " alone, one stands by itself, and no words give an empty text,
// which is why verdictOn writes "none" itself.
std::string quotedList(const std::vector<std::string>& words) {
  std::string text;
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (i > 0) text += i + 1 == words.size() ? " and " : ", ";
    text += quoted(words[i]);
  }
  return text;
}

}  // namespace cosim::diagnostics
