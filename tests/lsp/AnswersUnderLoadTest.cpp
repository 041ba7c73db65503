// Hovers, completions and code actions on two documents while their analyses run on the
// analysis thread, as when typing in one and pointing in the other: the answers read only
// what a finished analysis handed over, never the settings tree that the next analysis fills.
// Under ThreadSanitizer (the tsan preset in CI) any such read fails the test.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LspSession.h"

namespace cosim::testing {
namespace {

using lsp::Json;

// A blank typed after the opening brace of the document, or taken away again.
Json editAtTheStart(const std::string& uri, bool insert) {
  const Json start = {{"line", 0}, {"character", 1}};
  const Json end = {{"line", 0}, {"character", insert ? 1 : 2}};
  return {
      {"textDocument", {{"uri", uri}, {"version", 2}}},
      {"contentChanges",
       Json::array({{{"range", {{"start", start}, {"end", end}}}, {"text", insert ? " " : ""}}})}};
}

TEST(LanguageServerUnderLoad, AnswersFromFinishedAnalysesWhileOthersRun) {
  const std::string uris[] = {"file:///work/broken.json", "file:///work/fluid-structure.json"};
  const std::string texts[] = {exampleText("broken.json"), exampleText("fluid-structure.json")};
  Session session;
  for (int i = 0; i < 2; ++i) session.open(texts[i], uris[i]);
  std::vector<int> hovers;
  std::vector<int> completions;
  std::vector<int> fixes;
  constexpr int kRounds = 30;
  for (int round = 0; round < kRounds; ++round) {
    for (int i = 0; i < 2; ++i) {
      session.notify("textDocument/didChange", editAtTheStart(uris[i], round % 2 == 0));
      for (const char* key : {"\"SideOneParticipant\"", "\"TargetVariable\"", "\"TargetSide\""}) {
        hovers.push_back(session.at("textDocument/hover", positionOf(texts[i], key), uris[i]));
      }
      completions.push_back(session.at("textDocument/completion",
                                       positionOf(texts[i], "\"SideTwoParticipant\"", 0, 0),
                                       uris[i]));
      const Json whole = {{"start", {{"line", 0}, {"character", 0}}},
                          {"end", {{"line", 1000}, {"character", 0}}}};
      fixes.push_back(session.request("textDocument/codeAction",
                                      {{"textDocument", {{"uri", uris[i]}}},
                                       {"range", whole},
                                       {"context", {{"diagnostics", Json::array()}}}}));
    }
  }
  session.finish();
  ASSERT_EQ(session.run(), 0);
  for (const int hover : hovers) {
    EXPECT_TRUE(session.response(hover)["result"].contains("contents"))
        << session.response(hover).dump();
  }
  for (const int completion : completions) {
    EXPECT_FALSE(session.response(completion)["result"]["items"].empty());
  }
  // The broken example's quick fixes, the other's none.
  for (std::size_t i = 0; i < fixes.size(); ++i) {
    EXPECT_EQ(session.response(fixes[i])["result"].empty(), i % 2 == 1) << i;
  }
}

}  // namespace
}  // namespace cosim::testing
