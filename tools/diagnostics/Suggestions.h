#pragma once
// The accepted word that a mistyped one was meant to be.

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "cosim/Resemblance.h"

namespace cosim::diagnostics {

/// The candidate that "written" most likely means: one that differs only in letter case,
/// spaces and punctuation first, else the nearest by edit distance within a third of the
/// word's length (at least 2), else the shortest that begins with a written word of four
/// letters or more; none when nothing is that close.
std::optional<std::string> closestMatch(const std::string& written,
                                        const std::vector<std::string>& candidates);

/// The declared names (the participants of a file, the variables of one participant) that
/// many written names are checked against: what is suggested for a name that is none of them
/// and which of them a note quotes, each found once per written name, as a file may name the
/// same missing participant in a thousand interfaces.
class DeclaredNames {
 public:
  /// A list of at most this many names is quoted whole.
  static constexpr std::size_t kQuotedNames = 8;

  /// "names" must outlive this.
  explicit DeclaredNames(const std::vector<std::string>& names);

  /// closestMatch(written, names).
  const std::optional<std::string>& suggestion(const std::string& written);
  /// The names quoted for "written", so that a note does not grow with the file: all of them
  /// when they are few, else the nearest within the reach of a suggestion and the first of
  /// the list up to kQuotedNames, then "and N more"; "none" for no names.
  const std::string& quotedNames(const std::string& written);

 private:
  struct Verdict {
    std::optional<std::string> suggestion;
    std::string quoted;
  };
  const Verdict& verdictOn(const std::string& written);
  const std::vector<std::string>& _names;
  settings::NameCandidates _folded;
  settings::NameCandidates _plain;
  std::map<std::string, Verdict> _verdicts;
};

/// "\"a\", \"b\" and \"c\"".
std::string quotedList(const std::vector<std::string>& words);

/// "\"text\"" with quotes and backslashes escaped.
std::string quoted(const std::string& text);

}  // namespace cosim::diagnostics
