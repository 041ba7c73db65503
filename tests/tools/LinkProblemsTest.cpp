// Links that lead nowhere or round without end, found in process: each is told once, at its
// own key, and none stops the walk of the tree.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "diagnostics/LinkProblems.h"
#include "support/SettingsTest.h"
#include "vorn/SettingsFile.h"

namespace cosim::testing {
namespace {

using diagnostics::Diagnostic;
using diagnostics::Rule;

class LinkProblems : public SettingsTest {};

// "error at KEY: message" or "warning at KEY: message", one a diagnostic.
std::vector<std::string> told(const std::vector<Diagnostic>& found) {
  std::vector<std::string> lines;
  for (const Diagnostic& diagnostic : found) {
    const bool error = diagnostic.severity == diagnostics::Severity::Error;
    EXPECT_EQ(diagnostic.rule, error ? Rule::LinkCycle : Rule::DanglingLink) << diagnostic.message;
    lines.push_back(std::string(error ? "error" : "warning") + " at " + diagnostic.place.key +
                    ": " + diagnostic.message);
  }
  return lines;
}

// A chain of "count" links, /Settings/L1 to /Settings/L2 and so on, the last one to "end".
std::string chainOfLinks(int count, const std::string& end) {
  std::string text = "{\"Settings\": {";
  for (int i = 1; i <= count; ++i) {
    const std::string next = i == count ? end : "/Settings/L" + std::to_string(i + 1);
    text += (i > 1 ? ", " : "") + std::string("\"L") + std::to_string(i) + "\": {\"$link\": \"" +
            next + "\"}";
  }
  return text + ", \"Value\": 1}}";
}

TEST_F(LinkProblems, TellsEachLinkThatCannotServeOnce) {
  struct Case {
    const char* what;
    std::string text;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      {"into itself, below its own key",
       R"({"Settings": {"A": {"$link": "/Settings/A/x"}}})",
       {"error at /Settings/A: the link at /Settings/A leads into itself"}},
      {"into itself, its own key",
       R"({"Settings": {"A": {"$link": "/Settings/A"}}})",
       {"error at /Settings/A: the link at /Settings/A leads into itself"}},
      {"to the directory that holds it",
       R"({"Settings":{"D":{"E":{"$link":"/Settings/D"}}}})",
       {"error at /Settings/D/E: the link at /Settings/D/E leads to /Settings/D, which holds it"}},
      // Once per cycle, and not again for a link that leads into the cycle of others.
      {"round two links",
       R"({"Settings": {"B": {"$link": "/Settings/C"}, "C": {"$link": "/Settings/B"},
                        "K": {"$link": "/Settings/B"}}})",
       {"error at /Settings/B: the link at /Settings/B leads round in a cycle, through the link "
        "at /Settings/C"}},
      {"round two directories",
       R"({"Settings": {"P": {"L": {"$link": "/Settings/Q"}}, "Q": {"M": {"$link": "/Settings/P"}}}})",
       {"error at /Settings/Q/M: the link at /Settings/Q/M leads round in a cycle, through the "
        "link at /Settings/P/L"}},
      {"to a link that leads nowhere on the way",
       R"({"Settings": {"K": {"$link": "/Settings/M/k"}, "M": {"$link": "/Nowhere"}}})",
       {"warning at /Settings/K: the link to \"/Settings/M/k\" leads to no key",
        "warning at /Settings/M: the link to \"/Nowhere\" leads to no key"}},
      {"to a link that leads nowhere at the end",
       R"({"Settings": {"K": {"$link": "/Settings/M"}, "M": {"$link": "/Nowhere"}}})",
       {"warning at /Settings/M: the link to \"/Nowhere\" leads to no key"}},
      {"through a linked directory to a value",
       R"({"Settings": {"K": {"$link": "/Settings/M/v"}, "M": {"$link": "/Settings/R"},
                        "R": {"v": 1}}})",
       {}},
      {"32 links in a chain", chainOfLinks(32, "/Settings/Value"), {}},
      {"33 links in a chain",
       chainOfLinks(33, "/Settings/Value"),
       {"error at /Settings/L1: the link at /Settings/L1 leads through more than 32 links"}},
  };
  for (const Case& each : cases) {
    Database::clear();
    vorn::loadSettings(each.text, "links.json");
    EXPECT_EQ(told(diagnostics::linkProblems()), each.expected) << each.what;
  }
}

}  // namespace
}  // namespace cosim::testing
