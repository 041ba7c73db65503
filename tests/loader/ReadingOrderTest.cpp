// What decides between a syntax error and a refused mapping, and where each is placed: the
// first fault in the text wins, except that a text which is not UTF-8, leaves a string open or
// holds a control character in a string is a syntax error wherever the fault lies. Both
// readers of the loader must agree on every case.

#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "support/SettingsTest.h"
#include "vorn/SettingsFile.h"

namespace {

using cosim::testing::SettingsTest;

struct OrderCase {
  const char* name;
  std::string json;
  std::string at;  // the refusal is placed where the last occurrence of this begins
  const char* pointer;
  const char* reason;  // null for syntax errors left in the parser's words
};

const OrderCase kOrder[] = {
    {"NullBeforeControlCharacter", "{\"A\": null, \"B\": \"x\x01\"}", "\x01", "/B", nullptr},
    {"NullBeforeInvalidUtf8", "{\"A\": null, \"B\": \"\xC3\x28\"}", "\x28", "/B", nullptr},
    // Placed where the string breaks off, at the end of the text.
    {"NullBeforeUnclosedString", "{\"A\": null, \"B\": \"abc}", "", "/B",
     "the string that begins at line 1, column 18 is not closed: its quote is missing before "
     "the end of the text"},
    {"NullBeforeMissingComma", "{\"A\": null \"B\": 1}", "null", "/A",
     "null is not a settings value"},
    {"MixedArrayBeforeMissingComma", "{\"A\": [\"x\", 1 2]}", "1", "/A/1",
     "an array mixes strings and numbers"},
    {"BooleanRunIntoNumber", "{\"A\": [true1]}", "true1", "/A/1", nullptr},
    {"IntegerRunIntoLetter", "{\"A\": 12x}", "x", "/A", nullptr},
    // The parser stops at the number before it sees the letter.
    {"DoubleOverflowRunIntoLetter", "{\"A\": 1e400x}", "1e400", "/A",
     "[json.exception.out_of_range.406] number overflow parsing '1e400'"},
    {"LinkTargetBadLiteral", "{\"L\": {\"$link\": nul}}", "nul", "/L/$link", nullptr},
    {"RootBadLiteral", "tru", "tru", "", nullptr},
    {"RootNumber", "5", "5", "", "the document must be an object, the root of the settings tree"},
    {"RootString", "\"x\"", "\"x\"", "",
     "the document must be an object, the root of the settings tree"},
    {"RootStringBeforeMore", "\"x\" 5", "\"x\"", "",
     "the document must be an object, the root of the settings tree"},
    {"RootNumberBeforeMore", "5.5 6", "5.5", "",
     "the document must be an object, the root of the settings tree"},
    {"RootLeadingZero", "06", "06", "", nullptr},
    // An object that does not end with "}" is malformed before its first member is read.
    {"UnclosedRootBeforeEmptyName", "{\"\": 10e+t", "t", "/", nullptr},
    {"NulAfterTheDocument", std::string("{\"a\": 1}\0x", 10), std::string(1, '\0'), "",
     "a NUL byte after the document"},
    {"NullBeforeNul", std::string("{\"a\": null,\0}", 13), "null", "/a",
     "null is not a settings value"},
    {"SecondByteOrderMark", "\xEF\xBB\xBF\xEF\xBB\xBF{}", "\xEF", "", "a second byte order mark"},
    {"DuplicateKeyWithEscapedQuote", "{\"a\\\"b\": 1, \"a\\\"b\": 2}", "\"a\\\"b", "/a\"b",
     "duplicate key \"a\"b\" in one object; the first is at line 1, column 2"},
    {"LinkTargetNull", "{\"L\": {\"$link\": null}}", "null", "/L/$link",
     "\"$link\" must be a string: the key it leads to"},
    {"LinkTargetObject", "{\"L\": {\"$link\": {}}}", "{}", "/L/$link",
     "\"$link\" must be a string: the key it leads to"},
    {"ObjectInArrayOfStrings", "{\"A\": [\"x\", {}]}", "{}", "/A/1", "an object inside an array"},
    // An editor's member holds a string; "$schema" is one only in the root object.
    {"CommentNumber", "{\"$comment\": 5}", "5", "/$comment", "\"$comment\" must be a string"},
    {"CommentObject", "{\"A\": {\"$comment\": {}}}", "{}", "/A/$comment",
     "\"$comment\" must be a string"},
    {"SchemaBelowTheRoot", "{\"A\": {\"$schema\": null}}", "null", "/A/$schema",
     "null is not a settings value"},
};

void PrintTo(const OrderCase& order, std::ostream* out) { *out << order.name; }

class ReadingOrder : public SettingsTest, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(ReadingOrder, RefusesTheFirstFaultInItsPlace) {
  const OrderCase& order = GetParam();
  // A leading byte order mark is the file's own, and not counted.
  const std::size_t skipped = order.json.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0;
  const std::size_t column = order.json.rfind(order.at) - skipped + 1;
  try {
    vorn::loadSettings(order.json, "order.json");
    FAIL() << "loaded";
  } catch (const vorn::SettingsFileError& error) {
    EXPECT_EQ(error.line(), 1u);
    EXPECT_EQ(error.column(), column) << error.what();
    EXPECT_EQ(error.pointer(), order.pointer) << error.what();
    if (order.reason != nullptr) {
      EXPECT_EQ(error.reason(), order.reason);
    } else {
      // The parser's wording, never one of the mapping's refusals.
      EXPECT_NE(error.reason().find("syntax error"), std::string::npos) << error.what();
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, ReadingOrder, ::testing::ValuesIn(kOrder),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(ReadingOrder, RefusesAnExponentOfMoreThanNineteenDigits) {
  vorn::loadSettings("{\"A\": 1e-9999999999999999999, \"B\": 1e+0000000000000000001}", "long.json");
  EXPECT_EQ(tree.find<double>("/A"), 0.0);
  EXPECT_EQ(tree.find<double>("/B"), 10.0);
  EXPECT_THROW_MESSAGE(vorn::loadSettings("{\"A\": 1e00000000000000000001}", "long.json"),
                       vorn::SettingsFileError,
                       "long.json:1:7: /A: the number 1e00000000000000000001 is outside the range "
                       "of a double");
}

TEST_F(ReadingOrder, ReadsAnUnderflowingDoubleAsZeroWithItsSign) {
  vorn::loadSettings("{\"A\": 1e-400, \"B\": [-1e-400, 4.9e-324]}", "tiny.json");
  const double a = tree.find<double>("/A");
  EXPECT_EQ(a, 0.0);
  EXPECT_FALSE(std::signbit(a));
  const Database::GenericData* item = tree.item("/B");
  ASSERT_STREQ(item->type(), "vector<double>");
  const auto& b = static_cast<const Database::Data<std::vector<double>>*>(item)->value();
  ASSERT_EQ(b.size(), 2u);
  EXPECT_TRUE(std::signbit(b[0]));
  EXPECT_EQ(b[1], std::numeric_limits<double>::denorm_min());
}

}  // namespace
