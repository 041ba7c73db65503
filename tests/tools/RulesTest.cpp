// The rules of check: each rule's failing example is reported at its place and its passing
// example is not; the complete set-ups give no rule anything; a chosen severity holds in the
// command's outputs, SARIF names every rule with its page.

#include <gtest/gtest.h>

#include <exception>
#include <fstream>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "RunProgram.h"
#include "diagnostics/Diagnose.h"
#include "diagnostics/RuleRegistry.h"
#include "nlohmann/json.hpp"
#include "query-table/SetupWalk.h"
#include "support/KeptFile.h"
#include "vorn/SourceMap.h"

namespace cosim::testing {
namespace {

using diagnostics::Findings;
using diagnostics::RuleEntry;
using json = nlohmann::ordered_json;

std::string examplePath(const std::string& name) {
  return std::string(VORN_EXAMPLES) + "/" + name + ".json";
}

// The findings of check on "text", loaded as a file would be.
Findings findingsOf(const std::string& text) {
  // Declared outside the try block, because the handler also needs whatever the loader put into it
  // before it failed.
  vorn::SourceMap source;
  try {
    vorn::loadSettingsWithSourceMap(text, "example.json", source);
  } catch (const std::exception& error) {
    // Text that does not load gives findings too, so an example whose rule concerns loading is
    // tested like the others.
    return diagnostics::loadFailure(error, source);
  }
  // SetupRecords is given no text: it walks the settings that the load above put in place, so the
  // load must come first.
  return diagnostics::diagnose(querytable::SetupRecords(), source);
}

// Applies a JSON merge patch to the complete example: objects merge, null removes a key and other
// values replace. {"Settings": {"EndTime": null}} would drop just the end time. Rule examples can
// thus stay as short as their difference.
std::string patchedExample(std::string_view patch) {
  json document = json::parse(readFile(examplePath("fluid-structure")));
  document.merge_patch(json::parse(patch));
  return document.dump(2);
}

// Keeps one rule's findings and ignores the rest, since a patch may well trip other rules. Repeats
// stay in the list.
std::vector<std::string> reported(const Findings& findings, diagnostics::Rule rule) {
  std::vector<std::string> pointers;
  for (const diagnostics::Diagnostic& diagnostic : findings.diagnostics) {
    if (diagnostic.rule == rule) pointers.push_back(diagnostic.pointer);
  }
  return pointers;
}

class RuleExamples : public ::testing::TestWithParam<RuleEntry> {};

}  // namespace
}  // namespace cosim::testing

namespace cosim::diagnostics {
// GoogleTest finds this through the namespace of RuleEntry, which is why the test namespace is
// closed around it. Without it, failures would show the parameter in the library's fallback form
// instead of by id.
void PrintTo(const RuleEntry& rule, std::ostream* out) { *out << rule.id; }
}  // namespace cosim::diagnostics

namespace cosim::testing {
namespace {

TEST_P(RuleExamples, FailingIsReportedAtItsPlaceAndPassingIsNot) {
  const RuleEntry& rule = GetParam();
  // A failing example is either a whole text, loaded exactly as written, or a patch on the
  // complete example.
  const std::string failing =
      rule.failingIsText ? std::string(rule.failing) : patchedExample(rule.failing);
  const std::vector<std::string> found = reported(findingsOf(failing), rule.rule);
  // Needed beside the loop, which would pass without a look when nothing is found.
  EXPECT_FALSE(found.empty()) << rule.id;
  // Several findings are allowed, provided that they share the expected place.
  for (const std::string& pointer : found) EXPECT_EQ(pointer, rule.failingPointer) << rule.id;
  // The passing example is a patch in either case, and it has to be free of this rule only.
  EXPECT_EQ(reported(findingsOf(patchedExample(rule.passing)), rule.rule),
            std::vector<std::string>())
      << rule.id;
}

INSTANTIATE_TEST_SUITE_P(Rules, RuleExamples, ::testing::ValuesIn(diagnostics::ruleRegistry()),
                         [](const ::testing::TestParamInfo<RuleEntry>& entry) {
                           std::string name;
                           // GoogleTest allows letters, digits and underscores in these names, so
                           // "missing-key" becomes "missing_key". Ids that differ only in hyphen
                           // and underscore would clash.
                           for (const char c : entry.param.id) name += c == '-' ? '_' : c;
                           return name;
                         });

TEST(Rules, LeaveTheCompleteSetUpsAlone) {
  for (const char* name : {"fluid-structure", "conjugate-heat-transfer", "server-coupling"}) {
    const Findings findings = findingsOf(readFile(examplePath(name)));
    for (const diagnostics::Diagnostic& diagnostic : findings.diagnostics) {
      // Adds one failure per finding, of any severity, so a single run tells them all.
      ADD_FAILURE() << name << ": " << diagnostics::ruleId(diagnostic.rule) << " at "
                    << diagnostic.pointer << ": " << diagnostic.message;
    }
  }
}

TEST(Rules, HaveStableIdsOfTheirOwn) {
  std::set<std::string_view> ids;
  for (const RuleEntry& rule : diagnostics::ruleRegistry()) {
    // The insertion reports false for an id already seen, so a duplicate fails at its second
    // entry.
    EXPECT_TRUE(ids.insert(rule.id).second) << rule.id;
    // Looking up the id must lead back to the same rule, as the --rule option depends on it.
    EXPECT_EQ(diagnostics::ruleOfId(rule.id), rule.rule);
    EXPECT_FALSE(rule.summary.empty() || rule.explanation.empty()) << rule.id;
  }
}

// The subcommand is part of the arguments, so the helper also serves "reference" below.
Outcome check(const std::vector<std::string>& arguments) {
  return runProgram(COSIM_SETTINGS_EXECUTABLE, arguments);
}

TEST(Rules, AChosenSeverityHoldsInCheck) {
  const std::string broken = examplePath("broken");
  const json before = json::parse(check({"check", "--format", "json", broken}).out);
  // Without an error at the start, the silent run below would prove nothing.
  ASSERT_GT(before["errors"].get<int>(), 0);
  // Every rule of the broken example off: nothing is left and check passes.
  std::vector<std::string> off = {"check", "--format", "json", broken};
  // A set, because a rule may be reported many times but needs switching off once.
  std::set<std::string> rules;
  for (const json& diagnostic : before["diagnostics"]) rules.insert(diagnostic["rule"]);
  for (const std::string& rule : rules) {
    off.push_back("--rule");
    off.push_back(rule + "=off");
  }
  const Outcome silent = check(off);
  EXPECT_EQ(silent.status, 0) << silent.out;
  EXPECT_EQ(json::parse(silent.out)["diagnostics"].size(), 0u);

  const Outcome milder =
      check({"check", "--format", "json", broken, "--rule", "missing-key=warning"});
  const json milderFindings = json::parse(milder.out);
  // Counts the findings looked at; the loop alone would also pass if the milder run had dropped
  // the rule altogether.
  std::size_t missing = 0;
  for (const json& diagnostic : milderFindings["diagnostics"]) {
    if (diagnostic["rule"] != "missing-key") continue;
    EXPECT_EQ(diagnostic["severity"], "warning");
    ++missing;
  }
  EXPECT_GT(missing, 0u);
  // The last choice of a rule holds.
  const Outcome stricter = check({"check", "--format", "json", examplePath("fluid-structure"),
                                  "--rule", "unfed-input=off", "--rule", "unfed-input=error"});
  EXPECT_EQ(stricter.status, 0);
}

TEST(Rules, AChoiceThatNamesNoRuleOrLevelIsAUsageError) {
  // The three ways to go wrong: an unknown rule, an unknown level, and no level at all.
  for (const char* choice : {"no-such-rule=off", "missing-key=loud", "missing-key"}) {
    const Outcome outcome = check({"check", examplePath("fluid-structure"), "--rule", choice});
    EXPECT_EQ(outcome.status, 2) << choice;
    // The message must name the option, so the user sees which argument was refused.
    EXPECT_NE(outcome.err.find("--rule"), std::string::npos) << outcome.err;
  }
}

TEST(Rules, AreListedAndNamedInSarifWithTheirPage) {
  const Outcome list = check({"check", "--list-rules"});
  EXPECT_EQ(list.status, 0);
  const json sarif = json::parse(check({"check", "--format", "sarif", examplePath("broken")}).out);
  const json& rules = sarif["runs"][0]["tool"]["driver"]["rules"];
  // The SARIF output lists the whole registry, not just the rules that the broken example trips.
  ASSERT_EQ(rules.size(), diagnostics::ruleRegistry().size());
  for (const RuleEntry& rule : diagnostics::ruleRegistry()) {
    // The space after the id keeps it from matching as the start of a longer one.
    EXPECT_NE(list.out.find(std::string(rule.id) + " "), std::string::npos) << rule.id;
  }
  for (const json& rule : rules) {
    const std::string id = rule["id"];
    const std::string uri = rule["helpUri"];
    // Takes the last id.size() + 1 characters, so for "missing-key" the final 12 must be
    // "#missing-key". The link thus ends at the rule's own heading on the page.
    EXPECT_EQ(uri.substr(uri.size() - id.size() - 1), "#" + id);
    EXPECT_FALSE(rule["help"]["text"].get<std::string>().empty()) << id;
  }
}

TEST(Rules, PageIsAsGenerated) {
  const Outcome page = check({"reference", "--rules"});
  EXPECT_EQ(page.status, 0);
  // The kept page is held against what the program prints now, so a change to the rules' texts
  // goes together with a new doc/rules.md.
  expectKeptAsWritten(VORN_SOURCE_DIR, "doc/rules.md", page.out);
}

}  // namespace
}  // namespace cosim::testing
