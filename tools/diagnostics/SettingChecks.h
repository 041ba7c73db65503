#pragma once
// Every stored setting judged on its own, before any query runs: its type, its setting
// string, the entities it names and whether its value is plausible. A mistake is found
// wherever it is, also in entities that no query reaches because another query failed.

#include <string>
#include <string_view>
#include <vector>

#include "cosim/SettingsCatalogue.h"
#include "diagnostics/Diagnostic.h"
#include "query-table/SetupWalk.h"
#include "vorn/SourceMap.h"

namespace cosim::diagnostics {

/// One problem of one stored setting.
struct SettingFinding {
  /// What the problem is about: "type:" or "string:" and the full key, "reference:" and the
  /// pointer of the referencing value, "plausible:" and the key; the failing queries that
  /// read that key are told under it.
  std::string identity;
  Diagnostic diagnostic;
  /// For a broken reference, the key it leads to (see BrokenReference).
  std::string referencedKey;
};

/// What one walk of the current tree finds, before any query is asked.
struct TreeCheck {
  /// The problems of every setting that the catalogue knows, in tree order, then the broken
  /// references. One that no query reads now, because an override hides it (a suppressed
  /// transfer, an optimized one-way analysis), is a warning that says so.
  std::vector<SettingFinding> settings;
  /// The items that no query reads, as settings::findUnknownKeys gives them, and the known
  /// values that no query reads because an override holds (the iteration limits of a fully
  /// served coupling), in the order of their paths.
  std::vector<settings::UnknownKey> unknown;
  /// Whether the tree holds a link anywhere: only then are there links to follow.
  bool holdsLinks = false;
  /// The keys of the tree's links as the walk meets them, some through other links.
  std::vector<std::string> links;
};

/// Walks the current tree, loaded from "source", once; "setup" tells the overrides that only
/// the queries know (every interface served by a server).
TreeCheck checkTree(const vorn::SourceMap& source, const querytable::SetupRecords& setup);

/// "\"Suppress\": expected true or false, found the string \"false\"", with the fix.
Diagnostic wrongTypeDiagnostic(const std::string& key, const std::string& expected,
                               const std::string& found, const vorn::SourceMap& source);

/// "\"TargetSide\" does not accept \"two\"", with the accepted strings and the likely one.
Diagnostic unacceptedDiagnostic(const std::string& key, const std::string& value,
                                const std::vector<std::string>& accepted);

/// "\"FaceAlignment\": \"Opposite\" is none of its setting strings, so the run reads it as
/// unrecognized (0)": a string that the run reads as "readAs" says, with the one meant.
Diagnostic otherStringDiagnostic(const std::string& key, const std::string& value,
                                 const std::vector<std::string>& accepted, std::string_view readAs);

/// Whether "value" lies within the bounds of "sensible".
bool isSensible(const settings::SensibleValues& sensible, double value);

/// "above 0", "of 1 or more", "in (0, 1]"; whole numbers for an integer key.
std::string sensibleRangeText(const settings::SensibleValues& sensible, bool integer);

/// Why no query reads "key" in the current tree although it would otherwise ("the transfer
/// is suppressed"), or empty; "setup" tells what only the queries know.
std::string hiddenBecause(const std::string& key, const querytable::SetupRecords& setup);

/// "the transfer is suppressed" for a key of a suppressed transfer, else empty.
std::string suppressedBecause(const std::string& key);

/// The note of a finding about a value that no query reads because of "why"; an error there
/// becomes one once the value is read.
std::string hiddenNote(const std::string& why, Severity severity);

}  // namespace cosim::diagnostics
