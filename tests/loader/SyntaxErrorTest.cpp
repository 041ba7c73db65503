// The syntax mistakes that people make in a settings file, each reported in their words at the
// place of the mistake: a comma too many or too few, a comment, a repeated key, a string or an
// object left open. Both readers of the loader must agree on every case; the refusal tests of
// SettingsFileTest.cpp run them.

#include "RefusalCase.h"
#include "support/TestNames.h"

namespace {

using cosim::testing::RefusalCase;
using cosim::testing::SettingsFileRefusal;

const RefusalCase kMistakes[] = {
    {"TrailingCommaBeforeBrace", R"({
  "Settings": {
    "EndTime": 800,
    "Regions": ["wall", "inlet"],
  }
})",
     4, 33, "/Settings", "a comma before \"}\": remove it"},
    {"TrailingCommaBeforeBracket", R"({
  "Settings": {
    "Regions": ["wall", "inlet",]
  }
})",
     3, 32, "/Settings/Regions", "a comma before \"]\": remove it"},
    {"MissingCommaBetweenMembers", R"({
  "Settings": {
    "EndTime": 800
    "Regions": ["wall", "inlet"]
  }
})",
     3, 19, "/Settings/EndTime",
     "a comma is missing after this member: add \",\" before the next one"},
    {"MissingCommaAfterAnObject", R"({
  "Settings": {
    "Transfer": {"Option": "Yes"}
    "EndTime": 800
  }
})",
     3, 34, "/Settings/Transfer",
     "a comma is missing after this member: add \",\" before the next one"},
    {"MissingCommaBetweenElements", R"({
  "Settings": {
    "Regions": ["wall" "inlet"]
  }
})",
     3, 23, "/Settings/Regions/0",
     "a comma is missing after this element: add \",\" before the next one"},
    {"LineCommentBetweenMembers", R"({
  "Settings": {
    "EndTime": 800, // seconds
    "Regions": ["wall", "inlet"]
  }
})",
     3, 21, "/Settings", "JSON has no comments; write a \"$comment\" member instead"},
    {"BlockCommentBeforeAValue", R"({
  "Settings": {
    "EndTime": /* seconds */ 800
  }
})",
     3, 16, "/Settings/EndTime", "JSON has no comments; write a \"$comment\" member instead"},
    {"CommentBeforeTheDocument", "// set-up\n{}", 1, 1, "",
     "JSON has no comments; write a \"$comment\" member instead"},
    {"MemberWithoutAValue", R"({
  "Settings": {
    "RampingOption",
    "EndTime": 800
  }
})",
     3, 20, "/Settings/RampingOption",
     "the member \"RampingOption\" has no value: write \"RampingOption\": and its value, or "
     "remove the name"},
    {"LastMemberWithoutAValue", R"({"Settings": {"EndTime": 800, "RampingOption"}})", 1, 46,
     "/Settings/RampingOption",
     "the member \"RampingOption\" has no value: write \"RampingOption\": and its value, or "
     "remove the name"},
    {"MissingColon", R"({
  "Settings": {
    "RampingOption" "Linear"
  }
})",
     3, 20, "/Settings/RampingOption",
     "a colon is missing after \"RampingOption\": add \":\" before its value"},
    {"DuplicateKeyOnALaterLine", R"({
  "Settings": {
    "AnalysisType": "Transient",
    "EndTime": 800,
    "AnalysisType": "Steady"
  }
})",
     5, 5, "/Settings/AnalysisType",
     "duplicate key \"AnalysisType\" in one object; the first is at line 3, column 5"},
    // The first one is the member of the same object, not a name or value elsewhere.
    {"DuplicateKeyAmongNestedNames", R"({
  "A": {"X": "X"},
  "B": {"Y": {"X": 1}, "X": 1, "X": 2}
})",
     3, 32, "/B/X", "duplicate key \"X\" in one object; the first is at line 3, column 24"},
    {"DuplicateKeyWrittenWithAnEscape", R"({"s": "}{", "a\u0062": 1, "ab": 2})", 1, 27, "/ab",
     "duplicate key \"ab\" in one object; the first is at line 1, column 13"},
    {"StringOpenAtTheEndOfItsLine", R"({
  "Settings": {
    "AnalysisType": "Transient,
    "EndTime": 800
  }
})",
     3, 32, "/Settings/AnalysisType",
     "the string that begins at line 3, column 21 is not closed: its quote is missing before "
     "the end of the line"},
    {"StringOpenAtTheEndOfTheText", R"({"A": "abc)", 1, 11, "/A",
     "the string that begins at line 1, column 7 is not closed: its quote is missing before the "
     "end of the text"},
    {"ObjectOpenAtTheEndOfTheText", "{\n  \"Settings\": {\n    \"EndTime\": 800\n  }\n", 4, 4, "",
     "the object that begins at line 1, column 1 is not closed: \"}\" is missing at the end of "
     "the text"},
    // In a file indented by its structure, the object whose bracket closes a line less
    // indented than the one it opens on is the one left open.
    {"ObjectOpenJudgedByTheIndentation", R"({
  "Settings": {
    "Transfer": {
      "Option": "Yes",

      "Side": "One",
    "EndTime": 800
  }
})",
     6, 21, "/Settings/Transfer",
     "the object that begins at line 3, column 17 is not closed: \"}\" is missing here, judging "
     "by the indentation"},
    // A bracket indented less than its object is no sign of a missing one where the
    // brackets after it line up again.
    {"ObjectOpenAfterALooselyIndentedOne", R"({
  "Settings": {
    "Transfer": {
      "Option": "Yes"
  },
    "EndTime": 800
  }
)",
     7, 4, "",
     "the object that begins at line 1, column 1 is not closed: \"}\" is missing at the end of "
     "the text"},
    {"ArrayOpenBeforeABrace", R"({
  "Settings": {
    "Regions": ["wall", "inlet"
  }
})",
     4, 3, "/Settings/Regions",
     "the array that begins at line 3, column 16 is not closed: \"]\" is missing before \"}\""},
};

INSTANTIATE_TEST_SUITE_P(SyntaxMistakes, SettingsFileRefusal, ::testing::ValuesIn(kMistakes),
                         cosim::testing::NameFromPrint());

}  // namespace
