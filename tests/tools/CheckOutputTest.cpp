// How check writes what it finds: bounded and safe for a terminal whatever the file holds,
// columns in one unit in every format, and its options refused in words.

#include <gtest/gtest.h>

#include <cstddef>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "RunProgram.h"
#include "diagnostics/DiagnosticText.h"
#include "vorn/SourceMap.h"

namespace cosim::testing {
namespace {

using nlohmann::json;

// Checks the bytes that the command's check prints for hostile, huge and non-ASCII input, in text,
// JSON and SARIF. Most tests write a file, start the built executable through run and inspect the
// Outcome's status, out and err; the window test calls the diagnostic writer in this process
// through echoed. The input argument of run is the path of a file to feed to standard input, not
// the text itself. Columns count from 1 and end columns are exclusive in all of them.
Outcome run(const std::vector<std::string>& arguments, const std::string& input = "") {
  return runProgram(COSIM_SETTINGS_EXECUTABLE, arguments, input);
}

// Binary mode keeps each "\n" one byte on every platform. The unnamed stream is destroyed at the
// end of its statement, so the file is flushed and closed before its path is returned.
std::string writeTemporary(const std::string& name, const std::string& text) {
  const std::string path = temporaryPath(name);
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

// A final newline adds no empty entry: "a\nb\n" gives two lines, so back() is the last line
// printed.
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> all;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) all.push_back(line);
  return all;
}

// The first byte that a terminal would act on, other than a line break or a tab, or -1.
int firstControlByte(const std::string& text) {
  for (const char c : text) {
    // Without the cast, bytes of UTF-8 characters such as 0xC3 could be negative and would count
    // as below 0x20.
    const auto byte = static_cast<unsigned char>(c);
    if ((byte < 0x20 && byte != '\n' && byte != '\t') || byte == 0x7F) return byte;
  }
  return -1;
}

// The fluid-structure example with "count" more participants of a type that no query
// accepts, written on one line: one error each, far along a line of some 640 bytes each.
std::string minifiedWithMistakes(std::size_t count) {
  json document = json::parse(readFile(std::string(VORN_EXAMPLES) + "/fluid-structure.json"));
  json& participants = document["Settings"]["CouplingParticipant"];
  // A copy, so that the changes made for one participant do not reach the next. Apart from type
  // and display name the new participants equal a valid one, which keeps it at one error each.
  const json fluid = participants["Fluid"];
  for (std::size_t i = 0; i < count; ++i) {
    json participant = fluid;
    participant["ParticipantType"] = "Tarven";
    participant["DisplayName"] = "Participant " + std::to_string(i);
    participants["P" + std::to_string(i)] = participant;
  }
  // dump() without an indent writes the whole document on one line.
  return writeTemporary("minified.json", document.dump());
}

// The echoed line and the marks below it for a place on line 1 of "text".
std::vector<std::string> echoed(const std::string& text, std::size_t column,
                                std::size_t endColumn) {
  vorn::SourceMap source;
  source.reset("line.json", text);
  diagnostics::Diagnostic diagnostic;
  diagnostic.line = 1;
  diagnostic.column = column;
  diagnostic.endLine = 1;
  diagnostic.endColumn = endColumn;
  std::ostringstream out;
  diagnostics::writeDiagnostic(out, "line.json", diagnostic, source, false);
  const std::vector<std::string> all = lines(out.str());
  // The echoed line and its marks are the third and fourth lines written; at() throws if the
  // writer gives fewer.
  return {all.at(2), all.at(3)};
}

// The window holds at most 200 characters, up to 80 of them before the mark. For 300 a's, "X" and
// 300 a's, that is 80 + 3 + 117, and the marks start after 3 dots and 80 characters, hence 83
// blanks. Widths count characters, so the two-byte case keeps 400 bytes. An escaped control
// character widens the echo from one column to four, and the mark moves with it. A mark longer
// than the window stops at its end: 120 of 200 marks remain.
TEST(CheckOutput, EchoesAWindowOfTheLineAroundTheMark) {
  const std::string a300(300, 'a');
  const std::string e300 = [] {
    std::string text;
    for (int i = 0; i < 300; ++i) text += "\xC3\xA9";
    return text;
  }();
  struct Case {
    const char* what;
    std::string text;
    std::size_t column;
    std::size_t endColumn;
    std::string line;
    std::string marks;
  };
  const std::vector<Case> cases = {
      {"a short line whole", "{\"A\": \"x\"}", 7, 10, "1 | {\"A\": \"x\"}", "  |       ^~~"},
      {"a long line cut on both sides", a300 + "\"X\"" + a300, 301, 304,
       "1 | ..." + std::string(80, 'a') + "\"X\"" + std::string(117, 'a') + "...",
       "  | " + std::string(83, ' ') + "^~~"},
      {"a mark at the start of a long line", a300, 1, 2, "1 | " + std::string(200, 'a') + "...",
       "  | ^"},
      {"a mark past the end of a long line", a300, 301, 302, "1 | ..." + std::string(80, 'a'),
       "  | " + std::string(83, ' ') + "^"},
      {"characters of two bytes", e300, 151, 153, "1 | ..." + e300.substr(0, 2 * 200) + "...",
       "  | " + std::string(83, ' ') + "^~"},
      {"a control character shown escaped", "{\"\x01\": 1}", 7, 8, "1 | {\"\\x01\": 1}",
       "  |          ^"},
      {"a mark to the end of the window", a300, 101, 301, "1 | ..." + std::string(200, 'a') + "...",
       "  | " + std::string(83, ' ') + "^" + std::string(119, '~')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<std::string> shown = echoed(c.text, c.column, c.endColumn);
    EXPECT_EQ(shown[0], c.line);
    EXPECT_EQ(shown[1], c.marks);
  }
}

TEST(CheckOutput, StaysBoundedOnAMinifiedFileOfAThousandMistakes) {
  const std::string path = minifiedWithMistakes(1000);
  const Outcome text = run({"check", path});
  EXPECT_EQ(text.status, 1);
  // Once every whole line was echoed: some 970 MB.
  EXPECT_LT(text.out.size(), 200'000u);
  const std::vector<std::string> all = lines(text.out);
  ASSERT_GE(all.size(), 3u);
  // 1000 errors less the 100 listed leave 900.
  EXPECT_EQ(all[all.size() - 3],
            "stopped listing after 100 diagnostics; 900 more are not shown (--format json or "
            "sarif lists every one)");
  EXPECT_EQ(all.back(), "1000 errors, 0 warnings");
  // The echoed window holds the value marked below it.
  for (std::size_t i = 0; i + 1 < all.size(); ++i) {
    // The file is one line, so an echo starts with "1 | "; other output is skipped.
    if (all[i].rfind("1 | ", 0) != 0) continue;
    EXPECT_LE(all[i].size(), 4 + 3 + 200 + 3u);
    // Both lines have a prefix of four characters, so the offset of the caret is also the offset
    // of the value it marks. "Tarven" with its quotes has 8 characters: one caret and 7 tildes.
    const std::size_t mark = all[i + 1].find('^');
    ASSERT_NE(mark, std::string::npos) << all[i + 1];
    EXPECT_EQ(all[i].substr(mark, 8), "\"Tarven\"") << all[i] << "\n" << all[i + 1];
    EXPECT_EQ(all[i + 1].substr(mark), "^" + std::string(7, '~'));
  }
  // The other formats and the counts hold every one.
  const json document = json::parse(run({"check", "--format", "json", path}).out);
  EXPECT_EQ(document["diagnostics"].size(), 1000u);
  EXPECT_EQ(document["errors"], 1000);
  const json sarif = json::parse(run({"check", "--format", "sarif", path}).out);
  EXPECT_EQ(sarif["runs"][0]["results"].size(), 1000u);
}

TEST(CheckOutput, EscapesWhatATerminalWouldActOn) {
  struct Case {
    const char* what;
    std::string text;
    const char* shown;  // in the echoed line or the message
  };
  // JSON forbids raw control characters in strings, so the first text is seen in the echo of the
  // faulty line, while the second parses and comes back in the message. The third is a mebibyte of
  // NUL bytes, of which the output may show no more than a short window.
  const std::vector<Case> cases = {
      {"a raw escape sequence in a value",
       "{\"Settings\": {\"AnalysisType\": \"\x1B]0;pwned\x07\x1B[2J\"}}",
       "\"\\x1B]0;pwned\\x07\\x1B[2J\""},
      {"an escape sequence written as JSON escapes",
       "{\"Settings\": {\"AnalysisType\": \"\\u001b]0;pwned\\u0007\\u001b[2J\"}}",
       "does not accept \"\\x1B]0;pwned\\x07\\x1B[2J\""},
      {"NUL bytes on standard input", std::string(1 << 20, '\0'), "1 | \\x00\\x00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Outcome result = run({"check", "-"}, writeTemporary("input.json", c.text));
    EXPECT_NE(result.status, 0);
    EXPECT_EQ(firstControlByte(result.out), -1) << result.out;
    EXPECT_NE(result.out.find(c.shown), std::string::npos) << result.out;
    EXPECT_LT(result.out.size(), 10'000u);
  }
}

TEST(CheckOutput, CountsColumnsInCharactersInEveryFormat) {
  // Two-byte and four-byte characters in the value, and before it.
  const std::string path = writeTemporary(
      "columns.json",
      "{\"Settings\": {\"D\xC3\xA9j\xC3\xA0\": 1, \"AnalysisType\": \"Tr\xC3\xA4nsi\xC3\xABnt"
      "\xF0\x9F\x98\x80\"}}");
  // Counted in characters: 14 up to the inner brace, 6 for the first key, 5 for its value and
  // punctuation, 14 for AnalysisType and 2 for the colon and blank make 41. Counted in bytes the
  // start would be 44, so byte counting fails here.
  constexpr int kStart = 42;
  constexpr int kEnd = kStart + 12;  // the quoted value's 12 characters

  const Outcome text = run({"check", path});
  const std::vector<std::string> all = lines(text.out);
  bool found = false;
  for (std::size_t i = 0; i + 2 < all.size(); ++i) {
    if (all[i].rfind(path + ":1:" + std::to_string(kStart) + ": ", 0) != 0) continue;
    found = true;
    // "  | " and one blank per character before the value, one mark per character of it.
    EXPECT_EQ(all[i + 4], "  | " + std::string(kStart - 1, ' ') + "^" + std::string(11, '~'));
  }
  EXPECT_TRUE(found) << text.out;

  const json document = json::parse(run({"check", "--format", "json", path}).out);
  const json& diagnostic = document["diagnostics"].back();
  EXPECT_EQ(diagnostic["column"], kStart);
  EXPECT_EQ(diagnostic["endLine"], 1);
  EXPECT_EQ(diagnostic["endColumn"], kEnd);

  const json sarif = json::parse(run({"check", "--format", "sarif", path}).out);
  // The column numbers below mean what the text output means only together with this declared
  // unit.
  EXPECT_EQ(sarif["runs"][0]["columnKind"], "unicodeCodePoints");
  const json& region =
      sarif["runs"][0]["results"].back()["locations"][0]["physicalLocation"]["region"];
  EXPECT_EQ(region,
            (json{{"startLine", 1}, {"startColumn", kStart}, {"endLine", 1}, {"endColumn", kEnd}}));
}

TEST(CheckOutput, NamesItsToolAndStandardInputInSarif) {
  const std::string path =
      writeTemporary("stdin.json", "{\"Settings\": {\"AnalysisType\": \"Stedy\"}}");
  const json fromInput = json::parse(run({"check", "--format", "sarif", "-"}, path).out);
  const json& driver = fromInput["runs"][0]["tool"]["driver"];
  EXPECT_EQ(driver["informationUri"].get<std::string>().rfind("https://", 0), 0u);
  // Standard input has no file to point at, so its location is a description without a uri.
  for (const json& result : fromInput["runs"][0]["results"]) {
    EXPECT_EQ(result["locations"][0]["physicalLocation"]["artifactLocation"],
              (json{{"description", {{"text", "standard input"}}}}));
  }
  const json fromFile = json::parse(run({"check", "--format", "sarif", path}).out);
  const std::string uri = fromFile["runs"][0]["results"][0]["locations"][0]["physicalLocation"]
                                  ["artifactLocation"]["uri"];
  // Only the last 11 characters, the length of "/stdin.json", are compared, as the directory
  // depends on the machine.
  EXPECT_EQ(uri.substr(uri.size() - 11), "/stdin.json") << uri;
}

// Numbers are refused like unknown words, and sarif is a word for check but not for report. A
// refusal comes first on standard error with status 2, and nothing reaches standard output.
TEST(CheckOutput, RefusesAFormatOrColourThatIsNotOneOfItsWords) {
  const std::string path = std::string(VORN_EXAMPLES) + "/fluid-structure.json";
  struct Case {
    std::vector<std::string> arguments;
    const char* refusal;
  };
  const std::vector<Case> cases = {
      {{"check", "--format", "yaml", path}, "--format must be text, json or sarif"},
      {{"check", "--format", "1", path}, "--format must be text, json or sarif"},
      {{"report", "--format", "sarif", path}, "--format must be text or json"},
      {{"query", "--format", "0", path, "getEndTime"}, "--format must be text or json"},
      {{"check", "--color", "1", path}, "--color must be auto, always or never"},
      {{"check", "--color=yes", path}, "--color must be auto, always or never"},
  };
  for (const Case& c : cases) {
    const Outcome result = run(c.arguments);
    EXPECT_EQ(result.status, 2) << c.refusal;
    EXPECT_EQ(lines(result.err).front(), c.refusal);
    EXPECT_TRUE(result.out.empty()) << result.out;
  }
}

}  // namespace
}  // namespace cosim::testing
