#pragma once
// A problem of a settings file, told once per cause at its place in the file: what is wrong,
// in the file's own keys and values, the queries it breaks and the fix where one is known.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cosim/SettingsCatalogue.h"

namespace cosim::diagnostics {

/// An error stops a run; a warning is legal but suspect.
enum class Severity { Error, Warning };

/// "error", "warning".
std::string_view severityName(Severity severity);

/// The kinds of problem; each is a rule of its own in SARIF.
enum class Rule {
  LoadError,
  UnacceptedSettingString,
  WrongType,
  MissingKey,
  UndeclaredParticipant,
  UndeclaredRegion,
  UndeclaredVariable,
  UndefinedReferenceFrame,
  UndefinedInstancing,
  QueryFailure,
  IterationLimits,
  RelaxationFactor,
  ConvergenceTarget,
  PoorIntersectionThreshold,
  NegativeCount,
  NoTimeSteps,
  ParticipantAnalysisType,
  QuantityMismatch,
  TargetNotInput,
  UnfedInput,
  TwoWriters,
  SameParticipantSides,
  UncoupledParticipant,
  MappingForQuantity,
  DanglingLink,
  LinkCycle,
  UnknownKey,
  OtherSettingString,
  ImplausibleValue,
  ReversedTargetSide,
  NotAnEntity,
  OverriddenValue,
};

/// Every rule, in declaration order.
const std::vector<Rule>& allRules();

/// "unaccepted-setting-string", ...
std::string_view ruleId(Rule rule);

/// Where in the file: the value of a tree key or, for a list, of one element. A key that
/// the file lacks is placed at the opening brace of the nearest object that it has.
/// "atName" points at the member's name instead of its value.
struct Place {
  Place() = default;
  Place(std::string placeKey, std::optional<std::size_t> listElement = std::nullopt,
        bool atMemberName = false)
      : key(std::move(placeKey)), element(listElement), atName(atMemberName) {}

  std::string key;
  std::optional<std::size_t> element;
  bool atName = false;
};

/// The JSON pointer of "place" in the file: "/Settings/EndTime", "/a/SideOneRegions/1".
std::string pointerOf(const Place& place);

struct Diagnostic {
  Severity severity = Severity::Error;
  Rule rule = Rule::QueryFailure;
  /// Where the setting is written: for one reached through links, where they lead.
  Place place;
  /// Filled by locating the place in the file; line 0 when the file gives none. Columns
  /// count characters (Unicode code points); the end is the column just past the place.
  std::string pointer;
  std::size_t line = 0;
  std::size_t column = 0;
  std::size_t endLine = 0;
  std::size_t endColumn = 0;
  /// The place's bytes in the text.
  std::size_t offset = 0;
  std::size_t length = 0;

  std::string message;
  /// The query's or the loader's own text, for scripts and for people debugging a caller.
  std::string libraryMessage;
  std::vector<std::string> notes;
  /// The value meant, for "did you mean"; a fix in words goes to "help".
  std::optional<std::string> suggestion;
  std::optional<std::string> help;
  /// The JSON text that a quick fix writes in place of the value, where "help" says to write
  /// the same value in another form ("5" for "\"5\""); for a missing key, the value that it
  /// adds with the key. Made with the analysis, so that a fix reads nothing of the tree.
  std::optional<std::string> replacement;
  /// The failing calls, "getStabilizationOption(Interface-1, Force)", in walk order.
  std::vector<std::string> queries;
};

/// A warning of "rule" at the value of "key", with "note" unless it is empty.
Diagnostic warningAt(Rule rule, const std::string& key, std::string message, std::string note = "");

/// Everything check found in one file.
struct Findings {
  std::string file;
  /// False when the file could not be loaded; "diagnostics" then holds that one error.
  bool loaded = true;
  std::vector<Diagnostic> diagnostics;
  /// The items of the tree that no query reads, as settings::findUnknownKeys gives them, and
  /// the values that an override hides; those that look misspelt are diagnostics too.
  std::vector<settings::UnknownKey> unknownKeys;

  std::size_t count(Severity severity) const;
};

/// "getParticipantType, isFMU, isServerParticipant and 2 more fail because of this", from
/// the names of "queries" (calls), or empty for none.
std::string queriesNote(const std::vector<std::string>& queries);

}  // namespace cosim::diagnostics
