// The rules page: each rule of check with what it checks and why, and a failing and a passing
// example, from the rules' registry.

#include <ostream>
#include <string>
#include <string_view>

#include "cosim-settings/Commands.h"
#include "diagnostics/RuleRegistry.h"
#include "nlohmann/json.hpp"

namespace cosim::tool {

namespace {

// A merge patch laid out for reading.
std::string shownPatch(std::string_view patch) {
  // Parsing and dumping again gives each patch the same two-space layout whatever its spacing in
  // the registry, and the ordered type keeps its members in their written order. A patch that is
  // not valid JSON throws.
  return nlohmann::ordered_json::parse(patch).dump(2);
}

}  // namespace

int runRulesPage(std::ostream& out) {
  out << "# The rules of check\n\n"
         "Every diagnostic of `cosim-settings check` and of the language server belongs to one "
         "of these rules. Its id is the diagnostic's `rule` (JSON), `ruleId` (SARIF) and "
         "`code` (the language server); `check --rule ID=off|warning|error` changes its "
         "severity, and `check --list-rules` lists them. Each example is a change to "
         "[`examples/fluid-structure.json`](../examples/fluid-structure.json), written as a "
         "JSON merge patch (`null` removes a member); the tests run every one.\n\n"
         "This page is generated from the rules' registry: `cmake --build build/default --target "
         "regenerate`.\n";
  // Sections follow the order of the registry, one for each entry.
  for (const diagnostics::RuleEntry& entry : diagnostics::ruleRegistry()) {
    // The summary has to end with its own full stop, because the severity sentence follows it
    // after just a space.
    out << "\n## " << entry.id << "\n\n"
        << entry.summary << " Default severity: " << diagnostics::severityName(entry.severity)
        << (entry.fixIsSafe ? "; its fix is safe to apply without a person (`check --fix`)" : "")
        << ".\n\n"
        << entry.explanation << "\n\n";
    // A failing example given as text is a whole file and is written untouched; it need not parse
    // as JSON. Otherwise it is a patch, shown with the pointer to where it fails.
    if (entry.failingIsText) {
      out << "Fails: a file that reads\n\n```json\n" << entry.failing << "\n```\n\n";
    } else {
      out << "Fails, at `" << entry.failingPointer << "`:\n\n```json\n"
          << shownPatch(entry.failing) << "\n```\n\n";
    }
    // The comparison is made on the laid-out text, so a patch stored as "{ }" also counts as
    // empty. An empty merge patch changes nothing, hence the sentence in place of a code block.
    const bool unchanged = shownPatch(entry.passing) == "{}";
    if (unchanged) {
      out << "Passes: the example as it is.\n";
    } else {
      out << "Passes:\n\n```json\n" << shownPatch(entry.passing) << "\n```\n";
    }
  }
  return kExitSuccess;
}

}  // namespace cosim::tool
