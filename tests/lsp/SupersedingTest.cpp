// The analyses as the server on streams runs them, held until the test finishes each, as a
// long analysis on the analysis thread would be: a newer change supersedes the one in flight,
// and the requests are answered meanwhile from the last analysis that finished.

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

#include "LspSession.h"
#include "lsp/LanguageServer.h"

namespace cosim::testing {
namespace {

using lsp::Json;

class HeldAnalyses : public ::testing::Test {
 protected:
  HeldAnalyses() {
    server.runAnalysesWith([this](lsp::AnalysisJob job) { started.push_back(std::move(job)); },
                           [this] {
                             ++awaited;
                             return finishNext();
                           });
    handle({{"jsonrpc", "2.0"}, {"id", 0}, {"method", "initialize"}, {"params", Json::object()}});
  }

  void handle(const Json& message) { server.handle(message.dump(), lsp::Clock::now()); }
  void notify(const std::string& method, const Json& params) {
    handle({{"jsonrpc", "2.0"}, {"method", method}, {"params", params}});
  }
  void change(const std::string& text) {
    notify("textDocument/didChange", {{"textDocument", {{"uri", kUri}, {"version", 2}}},
                                      {"contentChanges", Json::array({{{"text", text}}})}});
  }
  // Runs the analysis started first, on this thread.
  lsp::FinishedAnalysis finishNext() {
    lsp::AnalysisJob job = std::move(started.front());
    started.pop_front();
    return lsp::runAnalysis(std::move(job));
  }
  std::vector<Json> published() const {
    std::vector<Json> diagnostics;
    for (const Json& message : sent) {
      if (message.value("method", "") == "textDocument/publishDiagnostics") {
        diagnostics.push_back(message["params"]["diagnostics"]);
      }
    }
    return diagnostics;
  }

  std::vector<Json> sent;
  lsp::LanguageServer server{[this](const Json& message) { sent.push_back(message); },
                             lsp::ServerOptions{std::chrono::milliseconds(0)}};
  std::deque<lsp::AnalysisJob> started;
  int awaited = 0;
};

TEST_F(HeldAnalyses, ANewerChangeSupersedesTheAnalysisInFlight) {
  const std::string broken = exampleText("broken.json");
  const std::string good = exampleText("fluid-structure.json");
  notify("textDocument/didOpen",
         {{"textDocument", {{"uri", kUri}, {"version", 1}, {"text", broken}}}});
  server.startDueAnalysis(lsp::Clock::now());
  ASSERT_EQ(started.size(), 1u);
  // A document's first analysis stands, whatever comes after: the features need it.
  change(good);
  EXPECT_FALSE(*started.front().superseded);
  server.finishAnalysis(finishNext());
  ASSERT_EQ(published().size(), 1u);
  const Json first = published().back();
  EXPECT_FALSE(first.empty());

  server.startDueAnalysis(lsp::Clock::now());
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started.front().text, good);
  change(broken);
  EXPECT_TRUE(*started.front().superseded);
  // A request meanwhile is answered at once, from the analysis that finished.
  const Json participant = positionOf(broken, "\"Structure\"", 1);
  handle({{"jsonrpc", "2.0"},
          {"id", 7},
          {"method", "textDocument/completion"},
          {"params", {{"textDocument", {{"uri", kUri}}}, {"position", participant}}}});
  EXPECT_EQ(awaited, 0);
  ASSERT_EQ(sent.back().value("id", 0), 7) << sent.back().dump();
  EXPECT_EQ(labels(sent.back()["result"]["items"]),
            (std::vector<std::string>{"Fluid", "Structure"}));
  // The superseded analysis publishes nothing; the one of the newer text does.
  server.finishAnalysis(finishNext());
  EXPECT_EQ(published().size(), 1u);
  server.analyseDue(lsp::Clock::now());
  ASSERT_EQ(published().size(), 2u);
  EXPECT_EQ(published().back(), first);
}

TEST_F(HeldAnalyses, AClosedDocumentPublishesNothingMore) {
  notify("textDocument/didOpen",
         {{"textDocument", {{"uri", kUri}, {"version", 1}, {"text", "{}"}}}});
  server.analyseDue(lsp::Clock::now());
  change("{\"Settings\": {}}");
  server.startDueAnalysis(lsp::Clock::now());
  ASSERT_EQ(started.size(), 1u);
  notify("textDocument/didClose", {{"textDocument", {{"uri", kUri}}}});
  EXPECT_TRUE(*started.front().superseded);
  // Opened again before the old analysis ends: its own analysis publishes, the old one not.
  notify("textDocument/didOpen",
         {{"textDocument", {{"uri", kUri}, {"version", 1}, {"text", "{\"x\": 1}"}}}});
  server.finishAnalysis(finishNext());
  const std::size_t before = published().size();
  EXPECT_EQ(published().back(), Json::array());
  server.analyseDue(lsp::Clock::now());
  EXPECT_EQ(published().size(), before + 1);
}

}  // namespace
}  // namespace cosim::testing
