// Every code action of the language server on set-ups whose values are reached through links:
// applied as a client applies it, it leaves a file that loads, with fewer problems than before.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "LspSession.h"
#include "lsp/TextPositions.h"
#include "support/LinkedSetups.h"
#include "vorn/SettingsFile.h"

namespace cosim::testing {
namespace {

using lsp::Json;

// Each call plays a whole client session: the messages are queued, and nothing reaches the server
// until run(). The result is the last list published for the document, or null if there was none.
Json diagnosticsOf(const std::string& text) {
  Session session;
  session.open(text);
  session.finish();
  session.run();
  return session.diagnostics();
}

// Every action offered for each of the document's diagnostics.
std::vector<Json> actionsOf(const std::string& text, const Json& diagnostics) {
  // A request yields only its id here; the answers exist after run(), so the ids are kept to look
  // them up. An action offered for two diagnostics is returned twice.
  Session session;
  session.open(text);
  std::vector<int> requests;
  for (const Json& diagnostic : diagnostics) {
    requests.push_back(session.request(
        "textDocument/codeAction", {{"textDocument", {{"uri", kUri}}},
                                    {"range", diagnostic["range"]},
                                    {"context", {{"diagnostics", Json::array({diagnostic})}}}}));
  }
  session.finish();
  session.run();
  std::vector<Json> actions;
  for (const int request : requests) {
    for (const Json& action : session.response(request)["result"]) actions.push_back(action);
  }
  return actions;
}

std::string applied(std::string text, const Json& action) {
  // Edits go in one after another, each on the text the previous one left, so an edit must not
  // shift the range of one listed after it.
  for (const Json& edit : action["edit"]["changes"][kUri]) {
    lsp::applyEdit(text, {edit["range"]["start"]["line"], edit["range"]["start"]["character"]},
                   {edit["range"]["end"]["line"], edit["range"]["end"]["character"]},
                   edit["newText"]);
  }
  return text;
}

TEST(LinkedFixes, EveryCodeActionLeavesAFileThatLoadsWithFewerProblems) {
  // The second string is the inside of a JSON object, without its braces. Cases include a misspelt
  // key ("Optoin") and a boolean given as a string ("true").
  const std::pair<std::string, std::string> setups[] = {
      {"Stabilization", R"("Option": "QuasiNewton", "CoupleWithGlobalStabilization": true)"},
      {"Stabilization", R"("Optoin": "Quasi-Newton", "CoupleWithGlobalStabilization": true)"},
      {"Stabilization", R"("Option": "Quasi-Newton", "CoupleWithGlobalStabilization": "true")"},
      {"Stabilization", R"("Option": "quasi-newton", "CoupleWithGlobalStabilizaton": true)"},
      {"MappingControl", R"("FaceAlignment": "ProgramControlled", "StopIfPoorIntersection": true)"},
      {"MappingControl", R"("FaceAlignment": "ProgramControlled", "PoorIntersectionThreshold": 1)"},
  };
  for (const auto& [block, members] : setups) {
    SCOPED_TRACE(members);
    const std::string text = setupWithSharedBlock(block, members);
    const Json before = diagnosticsOf(text);
    // Also stops on null, which counts as empty.
    ASSERT_FALSE(before.empty());
    const std::vector<Json> actions = actionsOf(text, before);
    EXPECT_FALSE(actions.empty()) << before.dump();
    for (const Json& action : actions) {
      SCOPED_TRACE(action["title"].dump());
      // Every action starts from the original text, which its ranges refer to, not from an earlier
      // action's result.
      const std::string fixed = applied(text, action);
      // The count alone would not do: a load error can be published as a single diagnostic, so a
      // ruined file could still drop from 2 to 1.
      EXPECT_NO_THROW(vorn::loadSettings(fixed, "fixed.json")) << fixed;
      // Strictly fewer: trading one problem for another, 1 to 1, fails.
      EXPECT_LT(diagnosticsOf(fixed).size(), before.size()) << fixed;
    }
  }
}

}  // namespace
}  // namespace cosim::testing
