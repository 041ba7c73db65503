// The language server against what a hostile or careless client or file sends: settings
// whose check throws, load errors and their places, names written with JSON escapes, and
// the corners of the protocol (positions, line endings, lengths, the session's order).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LspSession.h"
#include "diagnostics/Diagnose.h"
#include "lsp/CursorContext.h"
#include "vorn/SourceMap.h"

namespace cosim::testing {
namespace {

// Links that lead round in a cycle make check's walk throw; the server publishes that and
// answers on.
TEST(LanguageServer, SurvivesSettingsWhoseCheckThrows) {
  const std::vector<std::string> texts = {R"({"Settings": {"A": {"$link": "/Settings/A/x"}}})",
                                          R"({"Settings":{"D":{"E":{"$link":"/Settings/D"}}}})"};
  Session session;
  std::vector<int> hovers;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const std::string uri = "file:///work/cycle" + std::to_string(i) + ".json";
    session.open(texts[i], uri);
    hovers.push_back(session.at("textDocument/hover", {{"line", 0}, {"character", 3}}, uri));
  }
  session.finish();
  EXPECT_EQ(session.run(), 0);
  for (std::size_t i = 0; i < texts.size(); ++i) {
    SCOPED_TRACE(texts[i]);
    EXPECT_TRUE(session.response(hovers[i]).contains("result"));
    EXPECT_FALSE(session.diagnostics("file:///work/cycle" + std::to_string(i) + ".json").empty());
  }
}

// A text the loader refuses: the diagnostic stands where check places the refusal.
struct LoadErrorCase {
  std::string name;
  std::string text;
};

void PrintTo(const LoadErrorCase& loadCase, std::ostream* out) { *out << loadCase.name; }

class LoadErrors : public ::testing::TestWithParam<LoadErrorCase> {};

TEST_P(LoadErrors, StandWhereCheckPlacesThem) {
  const std::string& text = GetParam().text;
  vorn::SourceMap source;
  diagnostics::Findings expected;
  try {
    vorn::loadSettingsWithSourceMap(text, "broken.json", source);
    FAIL() << "the loader accepts " << text;
  } catch (const std::exception& error) {
    expected = diagnostics::loadFailure(error, source);
  }
  ASSERT_EQ(expected.diagnostics.size(), 1u);
  ASSERT_GT(expected.diagnostics[0].line, 1u);

  Session session;
  session.open(text);
  session.finish();
  ASSERT_EQ(session.run(), 0);
  const Json published = session.diagnostics();
  ASSERT_EQ(published.size(), 1u) << published.dump();
  EXPECT_EQ(published[0]["code"], "load-error");
  // The texts are ASCII: characters are columns.
  EXPECT_EQ(published[0]["range"]["start"]["line"].get<std::size_t>() + 1,
            expected.diagnostics[0].line);
  EXPECT_EQ(published[0]["range"]["start"]["character"].get<std::size_t>() + 1,
            expected.diagnostics[0].column);
}

INSTANTIATE_TEST_SUITE_P(
    LanguageServer, LoadErrors,
    ::testing::Values(
        LoadErrorCase{"SyntaxError", "{\n  \"Settings\": {\n    \"EndTime\": 1,,\n  }\n}\n"},
        LoadErrorCase{"DuplicateKey",
                      "{\n  \"Settings\": {\n    \"EndTime\": 1,\n    \"EndTime\": 2\n  }\n}\n"},
        LoadErrorCase{"Null", "{\n  \"Settings\": {\n    \"EndTime\": null\n  }\n}\n"}),
    [](const auto& param) { return param.param.name; });

// Names as the loader reads them: a participant written with escapes, as Python's json
// module writes it, is found by hover and definition; completion writes names as JSON.
TEST(LanguageServer, ReadsAndWritesNamesWithJsonEscapes) {
  std::string text = exampleText("fluid-structure.json");
  auto replaceAll = [&text](const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
      text.replace(at, from.size(), to);
    }
  };
  replaceAll("\"Fluid\"", R"("Fl\u00fcid")");
  replaceAll("\"Structure\"", R"("Stru\"cture")");
  replaceAll("\"CouplingInterface\"", R"("Coupling\u0049nterface")");
  Session session;
  session.open(text);
  const Json reference = positionOf(text, R"("Fl\u00fcid")", 1);
  const int hover = session.at("textDocument/hover", reference);
  const int definition = session.at("textDocument/definition", reference);
  const int completion = session.at("textDocument/completion", positionOf(text, "\"Stru", 1));
  session.finish();
  ASSERT_EQ(session.run(), 0);

  const std::string hoverText = session.response(hover)["result"]["contents"]["value"];
  EXPECT_NE(hoverText.find("participant Fl\xC3\xBCid**, declared on line 32"), std::string::npos)
      << hoverText;
  EXPECT_EQ(session.response(definition)["result"]["range"]["start"],
            positionOf(text, R"("Fl\u00fcid": {)", 0, 14));
  const Json& items = session.response(completion)["result"]["items"];
  ASSERT_EQ(labels(items), (std::vector<std::string>{"Fl\xC3\xBCid", "Stru\"cture"}));
  EXPECT_EQ(items[1]["textEdit"]["newText"], R"(Stru\"cture)");
}

// Positions are unsigned integers: anything else is refused, not clamped or truncated.
TEST(LanguageServer, RefusesPositionsThatAreNoUnsignedIntegers) {
  const std::vector<std::string> positions = {
      R"({"line": -1, "character": 0})", R"({"line": 0, "character": -3})",
      R"({"line": 0, "character": 1.5})", R"({"line": 1e300, "character": 0})",
      R"({"line": 0, "character": 18446744073709551616})"};
  Session session;
  session.open(exampleText("broken.json"));
  std::vector<int> ids;
  for (const std::string& position : positions) {
    ids.push_back(session.at("textDocument/hover", Json::parse(position)));
  }
  session.finish();
  ASSERT_EQ(session.run(), 0);
  for (std::size_t i = 0; i < positions.size(); ++i) {
    EXPECT_EQ(session.response(ids[i])["error"]["code"], -32602) << positions[i];
  }
}

// A bare "\r" ends a line, as the protocol counts lines; a byte order mark is a character
// of the first line that the loader's offsets do not count.
TEST(LanguageServer, CountsLinesAndCharactersAsTheClient) {
  const std::string crText = "{\r  \"Settings\": {\r    \"AnalysisType\": \"Steadyy\"\r  }\r}";
  const std::string markText = "\xEF\xBB\xBF{\"Settings\": {\"AnalysisType\": \"Steadyy\"}}";
  for (const std::string& text : {crText, markText}) {
    SCOPED_TRACE(text);
    Session session;
    session.open(text);
    const Json key = positionOf(text, "AnalysisType", 0, 2);
    const int hover = session.at("textDocument/hover", key);
    session.finish();
    ASSERT_EQ(session.run(), 0);
    EXPECT_EQ(session.response(hover)["result"]["range"]["start"],
              positionOf(text, "AnalysisType", 0, 0));
    const Json published = session.diagnostics();
    const auto unaccepted = std::find_if(published.begin(), published.end(), [](const Json& d) {
      return d["code"] == "unaccepted-setting-string";
    });
    ASSERT_NE(unaccepted, published.end()) << published.dump();
    EXPECT_EQ((*unaccepted)["range"]["start"], positionOf(text, "\"Steadyy\"", 0, 0));
  }
}

TEST(LineIndex, EndsLinesAtEveryLineBreakOfTheProtocol) {
  const std::string text = "a\rb\r\nc\nd";
  const lsp::DocumentLines lines(text);
  const std::vector<std::size_t> starts = {0, 2, 5, 7};
  for (std::size_t line = 0; line < starts.size(); ++line) {
    EXPECT_EQ(lines.offsetOf({line, 0}), starts[line]);
    EXPECT_EQ(lines.positionOf(starts[line]).line, line);
  }
  EXPECT_EQ(lines.offsetOf({1, 9}), 3u);  // before "\r\n"
}

// Past the first blocks of ASCII, characters of two, three and four bytes and every kind of
// line break: each character's position and back, against a count from the line's start.
TEST(LineIndex, PlacesEveryCharacterOfALongMixedText) {
  std::string text;
  for (const std::string& piece :
       {std::string(63, 'a'), std::string("\xC3\xA9"), std::string(9, 'b'),
        std::string("\xF0\x9F\x98\x80\r"), std::string(130, 'c'), std::string("\xE2\x82\xAC\r\n"),
        std::string(63, 'd'), std::string("\xC3\xA9\n"), std::string(64, 'e')}) {
    text += piece;
  }
  const lsp::DocumentLines lines(text);
  std::size_t line = 0;
  std::size_t units = 0;
  for (std::size_t offset = 0; offset < text.size();) {
    const auto byte = static_cast<unsigned char>(text[offset]);
    const std::size_t length = byte < 0x80 ? 1 : byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
    SCOPED_TRACE(offset);
    EXPECT_EQ(lines.positionOf(offset).line, line);
    EXPECT_EQ(lines.positionOf(offset).character, units);
    // The middle of a "\r\n" has no position of its own: it is the line's end.
    const bool afterReturn = text[offset] == '\n' && text[offset - 1] == '\r';
    EXPECT_EQ(lines.offsetOf({line, units}), afterReturn ? offset - 1 : offset);
    const bool lineBreak =
        text[offset] == '\n' || (text[offset] == '\r' && text[offset + 1] != '\n');
    units = lineBreak ? 0 : units + (length == 4 ? 2 : 1);
    line += lineBreak ? 1 : 0;
    offset += length;
  }
}

// A length past any limit is skipped as a body, however many digits it has; what follows
// within it is no message.
TEST(LanguageServer, SkipsTheBodyOfAHugeContentLength) {
  for (const std::string length : {"9223372036854775808", "99999999999999999999"}) {
    SCOPED_TRACE(length);
    Session session;
    session.raw("Content-Length: " + length + "\r\n\r\n");
    const int inside = session.request("shutdown", nullptr);
    EXPECT_EQ(session.run(), 1);
    EXPECT_TRUE(session.response(inside).is_null()) << session.response(inside).dump();
  }
}

TEST(LanguageServer, FollowsTheOrderOfTheSession) {
  {
    Session session;
    const int again = session.request("initialize", {{"capabilities", Json::object()}});
    session.finish();
    EXPECT_EQ(session.run(), 0);
    EXPECT_EQ(session.response(again)["error"]["code"], -32600);
  }
  {
    // The input ends after shutdown, without exit: a clean end all the same.
    Session session;
    session.request("shutdown", nullptr);
    EXPECT_EQ(session.run(), 0);
  }
}

// A flat array of a million and more numbers is refused unparsed, as deep nesting is.
TEST(LanguageServer, RefusesAMessageOfTooManyValues) {
  std::string body = "[";
  for (int i = 0; i < (1 << 20) + 1; ++i) body += "0,";
  body += "0]";
  Session session;
  session.options.maxMessageBytes = body.size();
  session.raw(framed(body));
  session.finish();
  EXPECT_EQ(session.run(), 0);
  const auto error = std::find_if(session.received.begin(), session.received.end(),
                                  [](const Json& message) { return message.contains("error"); });
  ASSERT_NE(error, session.received.end());
  EXPECT_EQ((*error)["error"]["code"], -32700) << error->dump();
}

// Nesting past the loader's depth limit is counted, not kept: no context there.
TEST(CursorContext, KeepsNoMoreLevelsThanTheLoaderReads) {
  std::string text;
  for (int level = 0; level < 200; ++level) text += "{\"m" + std::to_string(level) + "\": ";
  const lsp::CursorContext deep = lsp::cursorContextAt(text, text.size());
  EXPECT_TRUE(deep.objectPath.empty());
  EXPECT_EQ(deep.member, "");
  const lsp::CursorContext shallow = lsp::cursorContextAt(text, text.find("\"m3\""));
  EXPECT_EQ(shallow.memberKey(), "/m0/m1/m2/m3");
}

}  // namespace
}  // namespace cosim::testing
