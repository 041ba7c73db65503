#pragma once
// Why the run gets each answer: the setting that gives it, the default of an absent setting, an
// override that replaces it, or an override that takes the query out of the run. report, diff,
// query and the language server's hover all say it in these words.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "query-table/SetupWalk.h"
#include "vorn/SourceMap.h"

namespace cosim::diagnostics {

enum class CauseKind : std::uint8_t { Set, Default, Overridden, NotAsked };

/// "set", "default", "overridden", "not asked".
std::string_view causeKindName(CauseKind kind);

struct AnswerCause {
  CauseKind kind;
  /// For a reader: "set at f.json:9:5", "default: \"RampingOption\" is absent",
  /// "overridden by \"IsOptimizedOneWay\" at f.json:8:5: the analysis is an optimized one-way
  /// analysis", "not asked: steady analysis". Empty for an answer that no written setting
  /// gives (isServerParticipant of a type).
  std::string text;
  /// "file:line:column" of the settings it names: those that give a set answer, the one that
  /// decides an override.
  std::vector<std::string> places;
};

/// The cause of "record" in the set-up loaded from "source"; nothing for a query that failed,
/// whose diagnostic tells why.
std::optional<AnswerCause> causeOf(const querytable::Record& record, const vorn::SourceMap& source);
/// The causes of records asked one after another, as a report asks them in walk order: their
/// settings are found through one finder of the file's members, and each cause is written over
/// the last, so that the causes of a million answers make few allocations.
class CauseFinder {
 public:
  explicit CauseFinder(const vorn::SourceMap& source) : _places(source) {}
  /// As causeOf, or null; the cause stays until the next call.
  const AnswerCause* of(const querytable::Record& record);

 private:
  vorn::SourceMap::Finder _places;
  AnswerCause _cause{CauseKind::Set, "", {}};
  std::vector<std::string> _paths;
};

}  // namespace cosim::diagnostics
