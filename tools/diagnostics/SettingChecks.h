#pragma once
// Every stored setting judged on its own, before any query runs: its type, its setting
// string, the entities it names and whether its value is plausible. A mistake is found
// wherever it is, also in entities that no query reaches because another query failed.

#include <string>
#include <vector>

#include "diagnostics/Diagnostic.h"
#include "diagnostics/SettingsFacts.h"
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

/// The problems of every setting of the current tree that the catalogue knows, in tree
/// order. One that no query reads now, because an override hides it (a suppressed transfer,
/// an optimized one-way analysis), is a warning that says so.
std::vector<SettingFinding> checkSettings(const vorn::SourceMap& source,
                                          const SettingsFacts& facts);

/// "\"Suppress\": expected true or false, found the string \"false\"", with the fix.
Diagnostic wrongTypeDiagnostic(const std::string& key, const std::string& expected,
                               const std::string& found, const vorn::SourceMap& source);

/// "\"TargetSide\" does not accept \"two\"", with the accepted strings and the likely one.
Diagnostic unacceptedDiagnostic(const std::string& key, const std::string& value,
                                const std::vector<std::string>& accepted);

/// Why no query reads "key" in the current tree although it would otherwise ("the transfer
/// is suppressed"), or empty.
std::string hiddenBecause(const std::string& key);

}  // namespace cosim::diagnostics
