#pragma once
// The registry of check's rules: every diagnostic belongs to one rule, and each rule has a
// stable id, a default severity, a summary, the explanation on the rules page, and a failing
// and a passing example that the tests run.
//
// To add a rule:
//   1. its enumerator in Rule (diagnostics/Diagnostic.h), where it belongs among the others;
//   2. its row in kRegistry (RuleRegistry.cpp): id, default severity, summary, explanation,
//      and the examples, each a change to examples/fluid-structure.json;
//   3. the check itself, in a source file of its own (CouplingRules.cpp shows one), called
//      from Diagnoser::run in Diagnose.cpp;
//   4. `cmake --build build/default --target regenerate`. The rule tests run the examples and
//      fail on a stale page.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "diagnostics/Diagnostic.h"

namespace cosim::diagnostics {

/// A rule, as the rules page explains it.
struct RuleEntry {
  Rule rule;
  std::string_view id;
  /// The severity of its diagnostics unless a choice (--rule) says otherwise; a diagnostic
  /// may be milder where the run does not read the value (a suppressed transfer).
  Severity severity;
  std::string_view summary;
  /// What the rule checks and why, in a paragraph of Markdown.
  std::string_view explanation;
  /// A JSON merge patch of examples/fluid-structure.json (null removes a member) that the rule
  /// reports at "failingPointer"; for the load error, the text of a whole file instead.
  std::string_view failing;
  std::string_view failingPointer;
  /// A merge patch of the same example that the rule accepts.
  std::string_view passing;
  bool failingIsText = false;
  /// Its fixes are safe to apply without a person (check --fix): each is the one value or
  /// name that the rule can mean.
  bool fixIsSafe = false;
};

/// Every rule, in the order the page and SARIF list them.
const std::vector<RuleEntry>& ruleRegistry();

const RuleEntry& ruleEntry(Rule rule);

/// The rule of "id" ("missing-key"), or none.
std::optional<Rule> ruleOfId(std::string_view id);

/// Where the rules page explains "rule": the project's address, the page, the rule's anchor.
std::string ruleHelpUri(Rule rule);

/// The severity that a person chose for a rule: off, or one of the two.
struct RuleChoice {
  Rule rule;
  std::optional<Severity> severity;  // none: off
};

/// "unfed-input=off" as a choice; a message that names what is wrong otherwise.
std::optional<RuleChoice> parseRuleChoice(std::string_view text, std::string& problem);

/// The severity of "diagnostic" after "choices" (the last of its rule holds); none for off.
std::optional<Severity> chosenSeverity(const Diagnostic& diagnostic,
                                       const std::vector<RuleChoice>& choices);

/// The findings with each chosen rule's diagnostics dropped (off) or given its severity.
void applyRuleChoices(Findings& findings, const std::vector<RuleChoice>& choices);

}  // namespace cosim::diagnostics
