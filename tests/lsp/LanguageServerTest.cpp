// The language server driven through in-memory streams, message by message as a client
// sends them: diagnostics as check gives them, the editor features, and every way a client
// can get the protocol wrong.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "LspSession.h"
#include "diagnostics/Diagnose.h"
#include "diagnostics/DiagnosticJson.h"
#include "lsp/LanguageServer.h"
#include "lsp/TextPositions.h"
#include "query-table/SetupWalk.h"
#include "vorn/SourceMap.h"

namespace cosim::testing {
namespace {

using lsp::Json;

// Plays a client's messages to the language server and checks what it answers and publishes. Most
// tests fill a Session with messages in the order a client would send them, call finish() and
// run(), and only then read a response by the number its request returned, or a document's
// diagnostics. Places are looked up in the example's text with positionOf, so they follow the
// examples when these change. The pause in typing is tested on a LanguageServer directly, with
// times handed in.
TEST(LanguageServer, PublishesCheckDiagnosticsAtTheirPlaces) {
  const std::string file = std::string(VORN_EXAMPLES) + "/broken.json";
  vorn::SourceMap source;
  vorn::loadSettingsFileWithSourceMap(file, source);
  // The expectation is worked out from the same file by the functions used here directly, not
  // written down, so a changed example needs no change in this test.
  const Json expected =
      diagnostics::findingsJson(diagnostics::diagnose(querytable::SetupRecords(), source));

  Session session;
  session.open(exampleText("broken.json"));
  session.finish();
  ASSERT_EQ(session.run(), 0);
  const Json published = session.diagnostics();
  // An assertion and not an expectation, because the loop uses one index for both lists.
  ASSERT_EQ(published.size(), expected["diagnostics"].size());
  for (std::size_t i = 0; i < published.size(); ++i) {
    const Json& want = expected["diagnostics"][i];
    SCOPED_TRACE(want.dump());
    EXPECT_EQ(published[i]["code"], want["rule"]);
    // The message ends with the suggestion, for clients that show the message alone.
    const std::string suggested =
        want["suggestion"].is_string() ? "; did you mean " + want["suggestion"].dump() + "?" : "";
    // The suggestion is dumped as JSON and so keeps its quotes: a suggested key A would end the
    // message with ; did you mean "A"?
    EXPECT_EQ(published[i]["message"], want["message"].get<std::string>() + suggested);
    // The protocol has numbers for severities: 1 is an error, 2 a warning.
    EXPECT_EQ(published[i]["severity"], want["severity"] == "error" ? 1 : 2);
    // The example is ASCII: characters are columns.
    EXPECT_EQ(published[i]["range"]["start"]["line"].get<int>() + 1, want["line"].get<int>());
    EXPECT_EQ(published[i]["range"]["start"]["character"].get<int>() + 1,
              want["column"].get<int>());
  }
}

// Hover on a key gives the run's answers of the queries that read it, each with its cause, in
// the words of report.
TEST(LanguageServer, HoverGivesTheAnswersOfAKeyWithTheirCauses) {
  struct Case {
    std::string example;
    // Text of the example that is replaced by "to" before the document is opened. It has to occur
    // in the example, or the replace below throws.
    std::string from;
    std::string to;
    std::string key;
    // Parts looked for one by one, so that the places in the file that stand between them need not
    // be spelled out.
    std::vector<std::string> shown;
  };
  // In the first case the file sets 8, yet the hover must give 0 and name the setting that
  // overrides it. In the second an end time is added that a steady analysis does not ask for. The
  // third replaces a text by itself, so the example is used as it is.
  const std::vector<Case> cases = {
      {"server-coupling.json",
       "\"IsOptimizedOneWay\": false,",
       "\"IsOptimizedOneWay\": false, \"MaximumIterations\": 8,",
       "\"MaximumIterations\"",
       {"- `getMaximumIterations()`: 0 (overridden by \"CouplingInterface\" at ",
        ": every interface is served by a server)"}},
      {"conjugate-heat-transfer.json",
       "\"IterationsOnly\"",
       "\"EndTime\": 1.0, \"IterationsOnly\"",
       "\"EndTime\"",
       {"- `getEndTime()`: not asked: steady analysis\n"}},
      {"fluid-structure.json",
       "\"RampingOption\": \"Linear\"",
       "\"RampingOption\": \"Linear\"",
       "\"RampingOption\"",
       {"- `getRampingOption(Interface-1, Force)`: Linear (set at "}},
  };
  for (const Case& c : cases) {
    std::string text = exampleText(c.example);
    text.replace(text.find(c.from), c.from.size(), c.to);
    Session session;
    session.open(text);
    const int hover = session.at("textDocument/hover", positionOf(text, c.key));
    session.finish();
    ASSERT_EQ(session.run(), 0);
    const std::string shown = session.response(hover)["result"]["contents"]["value"];
    for (const std::string& part : c.shown) {
      EXPECT_NE(shown.find(part), std::string::npos) << c.example << ": " << shown;
    }
  }
}

TEST(LanguageServer, EditorFeaturesOnTheBrokenExample) {
  const std::string text = exampleText("broken.json");
  Session session;
  session.open(text);
  // All requests go out before run(), so what is kept here are request numbers. The third argument
  // of positionOf picks the occurrence, counted from 0, and the fourth an offset into it.
  const int keys = session.at("textDocument/completion", positionOf(text, "\"RampingOption\""));
  const int ramping = session.at("textDocument/completion", positionOf(text, "\"Linear\""));
  const int participants =
      session.at("textDocument/completion", positionOf(text, "\"Structure\"", 1));
  const int variables = session.at("textDocument/completion", positionOf(text, "\"FDNS\"", 2));
  const int hover = session.at("textDocument/hover", positionOf(text, "\"RelaxationFactor\""));
  const int reference = session.at("textDocument/hover", positionOf(text, "\"Fluid\"", 1));
  const int definition = session.at("textDocument/definition", positionOf(text, "\"Fluid\"", 1));
  const Json quasi = positionOf(text, "QuasiNewton");
  // The range starts and ends at the same place, as with a cursor and no selection: the fix must
  // still be found.
  const int fix =
      session.request("textDocument/codeAction", {{"textDocument", {{"uri", kUri}}},
                                                  {"range", {{"start", quasi}, {"end", quasi}}},
                                                  {"context", {{"diagnostics", Json::array()}}}});
  session.finish();
  ASSERT_EQ(session.run(), 0);

  const Json& keyItems = session.response(keys)["result"]["items"];
  const auto rampingItem = std::find_if(keyItems.begin(), keyItems.end(), [](const Json& item) {
    return item["label"] == "RampingOption";
  });
  // Stops here when the item is absent, because the next check dereferences the iterator.
  ASSERT_NE(rampingItem, keyItems.end()) << keyItems.dump();
  EXPECT_NE((*rampingItem)["documentation"]["value"].get<std::string>().find("`Linear`"),
            std::string::npos);
  // A member the transfer already has is not offered again.
  EXPECT_FALSE(has(labels(keyItems), "RelaxationFactor"));
  EXPECT_TRUE(has(labels(session.response(ramping)["result"]["items"]), "None"));
  EXPECT_EQ(labels(session.response(participants)["result"]["items"]),
            (std::vector<std::string>{"Fluid", "Structure"}));
  EXPECT_EQ(labels(session.response(variables)["result"]["items"]),
            (std::vector<std::string>{"FDNS", "INCD"}));

  const std::string hoverText = session.response(hover)["result"]["contents"]["value"];
  EXPECT_NE(hoverText.find("Under-relaxation factor"), std::string::npos) << hoverText;
  const std::string referenceText = session.response(reference)["result"]["contents"]["value"];
  EXPECT_NE(referenceText.find("participant Fluid"), std::string::npos) << referenceText;

  // The participant's object, from its opening brace.
  const Json& location = session.response(definition)["result"];
  // Offset 9 is the brace: the quoted name takes 0 to 6, the colon is 7 and the blank 8.
  EXPECT_EQ(location["range"]["start"], positionOf(text, "\"Fluid\": {", 0, 9));

  const Json& actions = session.response(fix)["result"];
  ASSERT_EQ(actions.size(), 1u) << actions.dump();
  // The new text has its quotes, since the edit replaces the whole string literal and not only
  // what is inside.
  EXPECT_EQ(actions[0]["edit"]["changes"][kUri][0]["newText"], "\"Quasi-Newton\"");
}

// The client's settings choose the rules' severities, as check --rule does: at start, and
// again when its settings change, which publishes the open documents' diagnostics anew.
TEST(LanguageServer, TakesTheRulesSeveritiesFromTheClientsSettings) {
  // Gathers the rules of the diagnostics with one severity, so a rule that is switched off must be
  // missing under both 1 and 2.
  const auto codes = [](const Json& published, int severity) {
    std::vector<std::string> found;
    for (const Json& diagnostic : published) {
      if (diagnostic["severity"] == severity) found.push_back(diagnostic["code"]);
    }
    return found;
  };
  const Json options = {
      {"rules", {{"unaccepted-setting-string", "off"}, {"missing-key", "warning"}}}};
  Session session(options);
  session.open(exampleText("broken.json"));
  session.finish();
  session.run();
  const Json chosen = session.diagnostics();
  // Without this, an empty list would pass the three checks that a rule is absent.
  ASSERT_FALSE(chosen.empty());
  // "off" takes the rule out of both severities, while "warning" moves missing-key from 1 to 2.
  EXPECT_FALSE(has(codes(chosen, 1), "unaccepted-setting-string"));
  EXPECT_FALSE(has(codes(chosen, 2), "unaccepted-setting-string"));
  EXPECT_FALSE(has(codes(chosen, 1), "missing-key"));
  EXPECT_TRUE(has(codes(chosen, 2), "missing-key"));

  Session changed;
  changed.open(exampleText("broken.json"));
  // Here the rules lie under the section "cosim-settings", whereas the options at the start hold
  // "rules" directly.
  changed.notify("workspace/didChangeConfiguration",
                 {{"settings", {{"cosim-settings", {{"rules", {{"missing-key", "off"}}}}}}}});
  changed.finish();
  changed.run();
  const Json published = changed.diagnostics();
  EXPECT_FALSE(has(codes(published, 1), "missing-key"));
  // A rule that the new settings do not name stays an error.
  EXPECT_TRUE(has(codes(published, 1), "unaccepted-setting-string"));
}

// Each quick fix, applied as the client would, leaves no diagnostic of its rule.
struct QuickFixCase {
  std::string name;
  // The first occurrence of this in the sound example is replaced by "to", which makes the one
  // fault of the case. An empty "to" removes it.
  std::string from;
  std::string to;
  std::string rule;
  // The text of the edit alone, not of the document after it.
  std::string newText;
};

// googletest finds this overload by the argument's type and prints the case's name in place of the
// bytes of the struct.
void PrintTo(const QuickFixCase& fixCase, std::ostream* out) { *out << fixCase.name; }

class QuickFix : public ::testing::TestWithParam<QuickFixCase> {};

// Takes three sessions, because diagnostics can be read only after a run: the first finds the
// fault and its range, the second asks for the fix at that range, and the third analyses the text
// with the fix applied.
TEST_P(QuickFix, RepairsTheSetting) {
  const QuickFixCase& fixCase = GetParam();
  std::string text = exampleText("fluid-structure.json");
  ASSERT_NE(text.find(fixCase.from), std::string::npos);
  text.replace(text.find(fixCase.from), fixCase.from.size(), fixCase.to);
  Session first;
  first.open(text);
  first.finish();
  first.run();
  const Json diagnostics = first.diagnostics();
  // Exactly one diagnostic: the change to the example must cause its own fault and nothing
  // besides, or the empty list at the end could not be reached by one fix.
  ASSERT_EQ(diagnostics.size(), 1u) << diagnostics.dump();
  EXPECT_EQ(diagnostics[0]["code"], fixCase.rule);

  Session second;
  second.open(text);
  // Sends back the range and the diagnostics just as they were published, as an editor does.
  const int fix =
      second.request("textDocument/codeAction", {{"textDocument", {{"uri", kUri}}},
                                                 {"range", diagnostics[0]["range"]},
                                                 {"context", {{"diagnostics", diagnostics}}}});
  second.finish();
  second.run();
  const Json& actions = second.response(fix)["result"];
  ASSERT_EQ(actions.size(), 1u) << actions.dump();
  const Json& edit = actions[0]["edit"]["changes"][kUri][0];
  EXPECT_EQ(edit["newText"], fixCase.newText);
  // Changes "text" in place, between the start and end given as line and character.
  lsp::applyEdit(text, {edit["range"]["start"]["line"], edit["range"]["start"]["character"]},
                 {edit["range"]["end"]["line"], edit["range"]["end"]["character"]},
                 edit["newText"]);
  Session fixed;
  fixed.open(text);
  fixed.finish();
  fixed.run();
  // Compares with an empty list, so the fix may not bring up a finding of another rule either.
  EXPECT_EQ(fixed.diagnostics(), Json::array()) << text;
}

// The last function turns each case's name into part of the test's name, so names may hold only
// letters, digits and underscores and must differ. In the "wrong-type" cases the fix takes the
// quotes off: "0.01" becomes 0.01 and "true" becomes true.
INSTANTIATE_TEST_SUITE_P(
    LanguageServer, QuickFix,
    ::testing::Values(QuickFixCase{"UnacceptedString", "\"Quasi-Newton\"", "\"quasi-newton\"",
                                   "unaccepted-setting-string", "\"Quasi-Newton\""},
                      QuickFixCase{"MisspeltKey", "\"RampingOption\"", "\"RampingOptoin\"",
                                   "unknown-key", "\"RampingOption\""},
                      // A missing key goes after the last member, on a line of its own,
                      // indented as the members (as set adds a key).
                      QuickFixCase{"MissingKey", "\"RelaxationFactor\": 1.0,", "", "missing-key",
                                   ",\n            \"RelaxationFactor\": 1.0"},
                      // The value inserted is one a set-up holds, not a neutral 1.0.
                      QuickFixCase{"MissingConvergenceTarget", "\"ConvergenceTarget\": 0.01,", "",
                                   "missing-key", ",\n            \"ConvergenceTarget\": 0.01"},
                      QuickFixCase{"NumberWrittenAsString", "\"ConvergenceTarget\": 0.01",
                                   "\"ConvergenceTarget\": \"0.01\"", "wrong-type", "0.01"},
                      QuickFixCase{"BoolWrittenAsString", "\"EndTimeBased\": true",
                                   "\"EndTimeBased\": \"true\"", "wrong-type", "true"}),
    [](const auto& testCase) { return testCase.param.name; });

// While the text does not parse, the features use the last analysis that loaded, and its
// diagnostics outside the change stay beside the load error.
TEST(LanguageServer, SyntaxErrorKeepsTheLastGoodAnalysis) {
  const std::string text = exampleText("broken.json");
  // A run on the unchanged text gives the diagnostics that the broken text is compared with.
  Session before;
  before.open(text);
  before.finish();
  before.run();
  const Json earlier = before.diagnostics();
  Session session;
  session.open(text);
  // "Fluid" loses its closing quote: the text no longer parses.
  const Json start = positionOf(text, "\"Fluid\"", 1, 6);
  // The name with its quotes has seven characters, so 6 to 7 covers the closing quote and nothing
  // else.
  const Json end = positionOf(text, "\"Fluid\"", 1, 7);
  session.notify("textDocument/didChange",
                 {{"textDocument", {{"uri", kUri}, {"version", 2}}},
                  {"contentChanges",
                   Json::array({{{"range", {{"start", start}, {"end", end}}}, {"text", ""}}})}});
  const int completion =
      session.at("textDocument/completion", positionOf(text, "\"Structure\"", 1));
  session.finish();
  ASSERT_EQ(session.run(), 0);
  const Json diagnostics = session.diagnostics();
  ASSERT_FALSE(diagnostics.empty());
  EXPECT_EQ(diagnostics[0]["code"], "load-error");
  // The change removed one byte of one line: the others' diagnostics are where they were.
  Json untouched = Json::array();
  // Diagnostics on the changed line are left out of the comparison, as the edit touches that line.
  for (const Json& diagnostic : earlier) {
    if (diagnostic["range"]["start"]["line"] != start["line"]) untouched.push_back(diagnostic);
  }
  ASSERT_FALSE(untouched.empty());
  // The load error comes first and is skipped; the rest must equal the earlier ones in content and
  // order.
  EXPECT_EQ(Json(std::vector<Json>(diagnostics.begin() + 1, diagnostics.end())), untouched);
  EXPECT_EQ(labels(session.response(completion)["result"]["items"]),
            (std::vector<std::string>{"Fluid", "Structure"}));
}

TEST(LanguageServer, IncrementalEditsAndFullChangesReachTheAnalysis) {
  const std::string text = exampleText("broken.json");
  Session session;
  session.open(text);
  const Json from = positionOf(text, "QuasiNewton", 0, 0);
  Json to = from;
  // "QuasiNewton" has 11 characters. The range begins after the opening quote and ends before the
  // closing one, so both quotes stay and the new text comes without any.
  to["character"] = from["character"].get<int>() + 11;
  session.notify(
      "textDocument/didChange",
      {{"textDocument", {{"uri", kUri}, {"version", 2}}},
       {"contentChanges",
        Json::array({{{"range", {{"start", from}, {"end", to}}}, {"text", "Quasi-Newton"}}})}});
  const int hover = session.at("textDocument/hover", positionOf(text, "\"RelaxationFactor\""));
  // A change without a range replaces the whole text. It goes to a document that was not opened,
  // which must not stop the server or disturb the open one.
  session.notify("textDocument/didChange",
                 {{"textDocument", {{"uri", "file:///work/other.json"}, {"version", 2}}},
                  {"contentChanges", Json::array({{{"text", "{}"}}})}});
  session.finish();
  ASSERT_EQ(session.run(), 0);
  ASSERT_FALSE(session.response(hover)["result"].is_null());
  for (const Json& diagnostic : session.diagnostics()) {
    EXPECT_NE(diagnostic["code"], "unaccepted-setting-string") << diagnostic.dump();
  }
}

TEST(LanguageServer, EachDocumentIsAnalysedFromItsOwnText) {
  const std::string good = "file:///work/good.json";
  Session session;
  session.open(exampleText("broken.json"));
  session.open(exampleText("fluid-structure.json"), good);
  // Saving one document must not bring its findings to the other: the good one stays empty below
  // while the broken one has more than three.
  session.notify("textDocument/didSave", {{"textDocument", {{"uri", kUri}}}});
  session.finish();
  ASSERT_EQ(session.run(), 0);
  EXPECT_EQ(session.diagnostics(good), Json::array());
  EXPECT_GT(session.diagnostics().size(), 3u);
}

// Typing: each change moves the analysis a pause further; one analysis follows the last.
TEST(LanguageServer, AnalysesOnceAfterAPauseInTyping) {
  std::vector<Json> sent;
  lsp::ServerOptions options;
  options.pause = std::chrono::milliseconds(300);
  // No thread or real waiting is involved: the test hands each call its time, so the result does
  // not depend on how fast the machine is.
  lsp::LanguageServer server([&](const Json& message) { sent.push_back(message); }, options);
  auto message = [](const std::string& method, const Json& params) {
    return Json({{"jsonrpc", "2.0"}, {"method", method}, {"params", params}}).dump();
  };
  const auto start = lsp::Clock::now();
  server.handle(R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{}})", start);
  server.handle(message("textDocument/didOpen",
                        {{"textDocument", {{"uri", kUri}, {"version", 1}, {"text", "{}"}}}}),
                start);
  // The first analysis after opening is due at once, without the pause; the count of 1 below rests
  // on this.
  server.analyseDue(start);
  const auto published = [&] {
    return std::count_if(sent.begin(), sent.end(), [](const Json& m) {
      // The default is needed because a response, such as the one to initialize, has no "method".
      return m.value("method", "") == "textDocument/publishDiagnostics";
    });
  };
  ASSERT_EQ(published(), 1);
  // The changes come at 100, 200 and 300 ms and move the analysis to 400, 500 and 600 ms. The
  // calls in between, at 150, 250 and 350 ms, each come before the time then due, so nothing is
  // published.
  for (int keystroke = 1; keystroke <= 3; ++keystroke) {
    server.handle(message("textDocument/didChange",
                          {{"textDocument", {{"uri", kUri}, {"version", keystroke + 1}}},
                           {"contentChanges", Json::array({{{"text", "{ }"}}})}}),
                  start + std::chrono::milliseconds(100 * keystroke));
    server.analyseDue(start + std::chrono::milliseconds(100 * keystroke + 50));
  }
  EXPECT_EQ(published(), 1);
  ASSERT_TRUE(server.nextAnalysis());
  // The last change at 300 ms plus the pause of 300 ms. Counting from the first change would give
  // 400.
  EXPECT_EQ(*server.nextAnalysis(), start + std::chrono::milliseconds(600));
  server.analyseDue(start + std::chrono::milliseconds(600));
  EXPECT_EQ(published(), 2);
  // Nothing is left to do: the three changes were taken together in one analysis.
  EXPECT_FALSE(server.nextAnalysis());
}

// What a wrong client sends, and the error code that answers it.
struct ProtocolFault {
  std::string name;
  // Sent as they stand, header included, so that a case can spoil the framing as well as the
  // message.
  std::string bytes;
  int code;
};

void PrintTo(const ProtocolFault& fault, std::ostream* out) { *out << fault.name; }

class ProtocolFaults : public ::testing::TestWithParam<ProtocolFault> {};

TEST_P(ProtocolFaults, AreAnsweredAndTheServerGoesOn) {
  Session session;
  session.raw(GetParam().bytes);
  const int after = session.request(
      "textDocument/hover",
      {{"textDocument", {{"uri", kUri}}}, {"position", {{"line", 0}, {"character", 0}}}});
  session.finish();
  EXPECT_EQ(session.run(), 0);
  // The first error received is taken as the answer to the fault, because the hover that follows
  // is answered with an error too.
  const auto error = std::find_if(session.received.begin(), session.received.end(),
                                  [](const Json& message) { return message.contains("error"); });
  ASSERT_NE(error, session.received.end());
  EXPECT_EQ((*error)["error"]["code"], GetParam().code) << error->dump();
  // The request after the fault is answered too (an unopened document is invalid params).
  EXPECT_EQ(session.response(after)["error"]["code"], -32602);
}

// The deeply nested case has as many closing as opening brackets, so it is valid JSON and is
// refused for its depth alone. The long one has 1,048,577 blanks, one more than 1 << 20. The two
// cases with a bad header give no usable length, yet the server must find the start of the next
// message.
INSTANTIATE_TEST_SUITE_P(
    LanguageServer, ProtocolFaults,
    ::testing::Values(
        ProtocolFault{"NotJson", framed("{\"jsonrpc\": "), -32700},
        ProtocolFault{"NotAnObject", framed("[1, 2]"), -32600},
        ProtocolFault{"UnknownMethod", framed(R"({"jsonrpc":"2.0","id":"x","method":"no/such"})"),
                      -32601},
        ProtocolFault{
            "BadParams",
            framed(R"({"jsonrpc":"2.0","id":9,"method":"textDocument/hover","params":3})"), -32602},
        ProtocolFault{"NoContentLength", "Content-Type: x\r\n\r\n", -32600},
        ProtocolFault{"LengthNotANumber", "Content-Length: -4\r\n\r\n", -32600},
        ProtocolFault{"TooLong", framed(std::string((1 << 20) + 1, ' ')), -32600},
        ProtocolFault{"NestedTooDeep", framed(std::string(100000, '[') + std::string(100000, ']')),
                      -32700}),
    [](const auto& testCase) { return testCase.param.name; });

TEST(LanguageServer, EndsCleanlyWhateverTheClientDoes) {
  {
    // Requests before initialize are refused; exit without shutdown ends with status 1.
    std::istringstream in(framed(R"({"jsonrpc":"2.0","id":1,"method":"shutdown"})") +
                          framed(R"({"jsonrpc":"2.0","method":"exit"})"));
    // serve() gets the two messages as its whole input, with no initialize before them.
    std::ostringstream out;
    EXPECT_EQ(lsp::serve(in, out), 1);
    EXPECT_NE(out.str().find("-32002"), std::string::npos) << out.str();
  }
  {
    // A client that leaves without shutdown while a request waits for the document's first
    // analysis: the server ends at once, with status 1, and answers nothing more.
    Session session;
    session.open(exampleText("broken.json"));
    const int hover = session.at("textDocument/hover", {{"line", 3}, {"character", 7}});
    session.notify("exit", nullptr);
    EXPECT_EQ(session.run(), 1);
    EXPECT_TRUE(session.response(hover).is_null()) << session.response(hover).dump();
  }
  {
    // The pipe closes in the middle of a message.
    Session session;
    // The header promises 100 bytes and 10 follow. The server must take the end of the input as
    // the end of the session and not wait for the rest.
    session.raw("Content-Length: 100\r\n\r\n{\"jsonrpc\"");
    EXPECT_EQ(session.run(), 1);
  }
  {
    // A binary document is one load error, and the server answers on.
    Session session;
    std::string binary;
    // 131 is odd, so any 256 steps in a row give every byte value once. The 4096 bytes hold each
    // value 16 times, zero and bytes that are not valid UTF-8 among them.
    for (int i = 0; i < 4096; ++i) binary.push_back(static_cast<char>((i * 131) % 256));
    session.open(binary);
    const int hover = session.at("textDocument/hover", {{"line", 3}, {"character", 7}});
    session.finish();
    EXPECT_EQ(session.run(), 0);
    EXPECT_EQ(session.diagnostics().size(), 1u);
    // Only a result is asked for, whatever it holds: a document that does not load must not turn a
    // hover into an error.
    EXPECT_TRUE(session.response(hover).contains("result"));
  }
  {
    // A document past the size limit is one load error, as check gives for such a file.
    Session session;
    // Set before run(), and far below the size of the example, so the document is refused for its
    // size although its content is sound.
    session.options.maxDocumentBytes = 64;
    session.open(exampleText("fluid-structure.json"));
    session.finish();
    EXPECT_EQ(session.run(), 0);
    const Json diagnostics = session.diagnostics();
    ASSERT_EQ(diagnostics.size(), 1u);
    EXPECT_EQ(diagnostics[0]["code"], "load-error");
  }
}

// Protocol positions count UTF-16 units; the source map counts bytes.
TEST(TextPositions, CountUtf16UnitsAndClampPastTheEnd) {
  // The bytes are: brace 0, quote 1, "é" 2 and 3, the emoji 4 to 7, "x" 8, the closing brace 13,
  // "\r\n" 14 and 15, "ab" 16 and 17. In units "é" is 2, the emoji 3 and 4, and "x" 5.
  const std::string text = "{\"\xC3\xA9\xF0\x9F\x98\x80x\": 1}\r\nab";
  const lsp::DocumentLines lines(text);
  EXPECT_EQ(lines.offsetOf({0, 3}), 4u);    // after "é" (two bytes, one unit)
  EXPECT_EQ(lines.offsetOf({0, 5}), 8u);    // after the emoji (four bytes, two units)
  EXPECT_EQ(lines.offsetOf({0, 99}), 14u);  // the line's end, before "\r\n"
  // A line past the last one gives the end of the text, here 18.
  EXPECT_EQ(lines.offsetOf({5, 0}), text.size());
  // The way back for the same place as above: byte 8 is "x", which is unit 5.
  EXPECT_EQ(lines.positionOf(8).character, 5u);
  EXPECT_EQ(lines.positionOf(17).line, 1u);
}

}  // namespace
}  // namespace cosim::testing
