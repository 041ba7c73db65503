/*
 * Checks the settings loader and writer against each other: JSON text is loaded into the settings
 * tree, written out again, and both the text and a snapshot of the tree are compared. Two tables
 * drive the parameterized tests, one of values with the type each loads to, one of texts the
 * loader must refuse with the exact place and reason. Comparisons by snapshot take one before the
 * load and one after it, because a load that succeeds replaces the tree and a refused one must
 * leave it alone. The remaining tests cover exact doubles, key order, nesting depth, byte order
 * marks and values the writer refuses.
 */
#include <cmath>
#include <limits>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "RefusalCase.h"
#include "TreeSnapshot.h"
#include "support/SettingsTest.h"
#include "support/TestNames.h"
#include "vorn/SettingsFile.h"

namespace {

using cosim::testing::RefusalCase;
using cosim::testing::SettingsFileRefusal;
using cosim::testing::SettingsTest;
using cosim::testing::snapshotTree;

std::string written() {
  std::ostringstream out;
  vorn::writeSettings(out);
  return out.str();
}

// One value under "/Settings/Key", as a file holds it.
std::string fileWithKey(const std::string& value) {
  // The value is pasted in as it stands, so it must already be JSON: a string needs its own quotes
  // and escapes.
  return "{\"Settings\": {\"Key\": " + value + "}}";
}

// The exact text expected of the writer for one key: two spaces of indent per level and a line end
// after the last brace. A change in the writer's layout has to be made here too.
std::string writtenWithKey(const std::string& value) {
  return "{\n  \"Settings\": {\n    \"Key\": " + value + "\n  }\n}\n";
}

struct MappingCase {
  const char* json;
  // Compared with the text that type() gives for the item. Directories and links have such names
  // as well, "Directory" and "link".
  const char* type;
  // Differs from the loaded text where the writer has its own form: "1e3" comes back as "1000.0",
  // and "[1, 2.5]" as "[1.0, 2.5]".
  const char* written;  // what the writer gives back for the loaded value
};

// GoogleTest finds this overload by the argument's type and uses it to show the parameter; without
// it the struct would be printed as raw bytes.
void PrintTo(const MappingCase& mapping, std::ostream* out) {
  *out << mapping.type << " " << mapping.json;
}

// A number without fraction or exponent loads as an int, one with either as a double, and one
// double in an array makes the whole array doubles. This holds because "/Settings/Key" gets the
// plain mapping. Under a key that the catalogue types, the rows would differ: "EndTime" stores 3
// as a double, and "MaximumIterations" stores 1e1 as the int 10.
const MappingCase kMapping[] = {
    {R"("Mesh Region")", "string", R"("Mesh Region")"},
    {R"("tab\tquote\"back\\slash\u0001")", "string", R"("tab\tquote\"back\\slash\u0001")"},
    {R"("\u00e9t\u00e9")", "string", "\"\xC3\xA9t\xC3\xA9\""},
    {"true", "bool", "true"},
    {"false", "bool", "false"},
    {"42", "int", "42"},
    {"-0", "int", "0"},
    {"2147483647", "int", "2147483647"},
    {"-2147483648", "int", "-2147483648"},
    {"0.1", "double", "0.1"},
    {"2.0", "double", "2.0"},
    {"1e3", "double", "1000.0"},
    {"-1.5E-7", "double", "-1.5e-07"},
    {"3000000000.0", "double", "3e+09"},
    {"1.7976931348623157e308", "double", "1.7976931348623157e+308"},
    {R"(["One", "Two"])", "vector<string>", R"(["One", "Two"])"},
    {"[1, -2, 3]", "vector<int>", "[1, -2, 3]"},
    {"[1, 2.5]", "vector<double>", "[1.0, 2.5]"},
    {"[0.0, 0.0]", "vector<double>", "[0.0, 0.0]"},
    {"[]", "vector<string>", "[]"},
    {"{}", "Directory", "{}"},
    {R"({"$link": "/Settings/Other"})", "link", R"({"$link": "/Settings/Other"})"},
};

class SettingsFileMapping : public SettingsTest,
                            public ::testing::WithParamInterface<MappingCase> {};

TEST_P(SettingsFileMapping, LoadsToItsTypeAndWritesBack) {
  const MappingCase& mapping = GetParam();
  vorn::loadSettings(fileWithKey(mapping.json), "mapping.json");
  const Database::GenericData* item = tree.item("/Settings/Key");
  // Stops the test here if nothing was stored, since the next check reads through the pointer.
  ASSERT_NE(item, nullptr);
  EXPECT_STREQ(item->type(), mapping.type);
  EXPECT_EQ(written(), writtenWithKey(mapping.written));

  // The written form loads to the same item.
  const auto loaded = snapshotTree();
  // The argument is written out in full before the load begins, so the tree can be loaded from its
  // own text.
  vorn::loadSettings(written(), "written.json");
  EXPECT_EQ(snapshotTree(), loaded);
}

INSTANTIATE_TEST_SUITE_P(Mapping, SettingsFileMapping, ::testing::ValuesIn(kMapping),
                         cosim::testing::NameFromPrint());

using SettingsFile = SettingsTest;

TEST_F(SettingsFile, DoublesReadBackBitForBit) {
  const std::vector<double> values = {0.1,
                                      1.0 / 3.0,
                                      -0.0,
                                      1e22,
                                      123456789012345678.0,
                                      std::numeric_limits<double>::denorm_min(),
                                      std::numeric_limits<double>::max(),
                                      std::numeric_limits<double>::lowest(),
                                      std::nextafter(1.0, 2.0)};
  for (std::size_t i = 0; i < values.size(); ++i) {
    tree.set("/Settings/Value" + std::to_string(i), values[i]);
  }
  // The same values once more as an array, which is an item of another type than the single
  // doubles above.
  tree.set("/Settings/Values", values);
  const auto before = snapshotTree();
  vorn::loadSettings(written(), "doubles.json");
  EXPECT_EQ(snapshotTree(), before);
}

// Byte order puts capitals before small letters, so "B", "Empty" and "L" come before "a" and "b"
// although they were set in another order. Arrays, links and empty directories stay on one line;
// only a directory with entries is spread over several.
TEST_F(SettingsFile, WritesKeysInByteOrderIndented) {
  tree.set("/Settings/b", 1);
  tree.set("/Settings/B/Inner", "x");
  tree.set("/Settings/a", std::vector<int>{1, 2});
  tree.link("/Settings/L", "/Settings/a");
  tree.mkdir("/Settings/Empty");
  EXPECT_EQ(written(),
            "{\n"
            "  \"Settings\": {\n"
            "    \"B\": {\n"
            "      \"Inner\": \"x\"\n"
            "    },\n"
            "    \"Empty\": {},\n"
            "    \"L\": {\"$link\": \"/Settings/a\"},\n"
            "    \"a\": [1, 2],\n"
            "    \"b\": 1\n"
            "  }\n"
            "}\n");
}

TEST_F(SettingsFile, EmptyTreeWritesAnEmptyObject) {
  EXPECT_EQ(written(), "{}\n");
  vorn::loadSettings(written(), "empty.json");
  EXPECT_TRUE(tree.getEntries().empty());
}

// Values that no settings file can hold: the writer refuses them, naming the key, and writes
// nothing.
TEST_F(SettingsFile, WriterRefusesWhatCannotReadBack) {
  struct Case {
    // A plain function pointer, so the lambdas in the table cannot capture anything; each works
    // only on the tree it is handed.
    void (*fill)(Database&);
    const char* message;
  };
  // Each row is a value whose text would be invalid JSON or would load as something else. "[]"
  // loads as a vector<string>, so an empty vector of numbers would lose its type, and a name
  // "$link" would turn its directory into a link.
  const Case cases[] = {
      {[](Database& t) { t.set("/Settings/Bad", std::nan("")); },
       "writeSettings: /Settings/Bad: JSON cannot hold NaN"},
      {[](Database& t) { t.set("/Settings/Bad", -HUGE_VAL); },
       "writeSettings: /Settings/Bad: JSON cannot hold an infinite number"},
      {[](Database& t) {
         t.set("/Settings/Bad", std::vector<double>{1.0, HUGE_VAL});
       },
       "writeSettings: /Settings/Bad: JSON cannot hold an infinite number"},
      {[](Database& t) { t.set("/Settings/Bad", std::vector<int>{}); },
       "writeSettings: /Settings/Bad: an empty vector<int> reads back as a vector<string>"},
      {[](Database& t) { t.set("/Settings/Bad", std::vector<double>{}); },
       "writeSettings: /Settings/Bad: an empty vector<double> reads back as a vector<string>"},
      {[](Database& t) { t.set("/Settings/Bad/$link", "/Settings/Other"); },
       "writeSettings: /Settings/Bad/$link: the name \"$link\" is kept for links"},
      {[](Database& t) { t.set("/Settings/Bad", "\xFF"); },
       "writeSettings: /Settings/Bad: a string or name that is not valid UTF-8"},
  };
  for (const Case& c : cases) {
    // Without this the "/Settings/Bad" of one row would still be in the tree for the next.
    Database::clear();
    Database root;
    root.set("/Settings/Good", 1);
    c.fill(root);
    std::ostringstream out;
    EXPECT_THROW_MESSAGE(vorn::writeSettings(out), std::runtime_error, c.message);
    // Not even the opening brace may have reached the stream, so the whole tree has to be checked
    // before the first byte goes out.
    EXPECT_EQ(out.str(), "") << c.message;
  }
}

// Gives {"d": {"d": 1}} for two levels. Every level opens with six characters, which the column
// worked out in RefusesNestingBeyondTheLimit relies on.
std::string nestedObjects(std::size_t levels) {
  std::string text;
  for (std::size_t i = 0; i < levels; ++i) text += "{\"d\": ";
  text += "1";
  for (std::size_t i = 0; i < levels; ++i) text += "}";
  return text;
}

const RefusalCase kRefusals[] = {
    {"MissingComma", "{\"Settings\": {\"A\": 1\n  \"B\": 2}}", 1, 21, "/Settings/A",
     "a comma is missing after this member: add \",\" before the next one"},
    {"TrailingComma", "{\"Settings\": {\"A\": 1,}}", 1, 21, "/Settings",
     "a comma before \"}\": remove it"},
    {"BadLiteral", "{\"Settings\": {\"A\": tru}}", 1, 20, "/Settings/A", nullptr},
    {"UnclosedObject", "{\"Settings\": {\"A\": 1}\n", 1, 22, "",
     "the object that begins at line 1, column 1 is not closed: \"}\" is missing at the end of "
     "the text"},
    {"UnclosedString", "{\"Settings\": {\"A\": \"abc}}", 1, 26, "/Settings/A",
     "the string that begins at line 1, column 20 is not closed: its quote is missing before "
     "the end of the text"},
    {"InvalidUtf8", "{\"Settings\": {\"A\": \"\xFF\"}}", 1, 21, "/Settings/A", nullptr},
    {"RawControlCharacter", "{\"Settings\": {\"A\": \"a\tb\"}}", 1, 22, "/Settings/A", nullptr},
    {"TrailingContent", "{\"Settings\": {}} {}", 1, 18, "", nullptr},
    {"Empty", "", 1, 1, "", nullptr},
    {"LeadingZero", "{\"Settings\": {\"A\": 01}}", 1, 20, "/Settings/A", nullptr},
    {"RootNotObject", "[1, 2]", 1, 1, "",
     "the document must be an object, the root of the settings tree"},
    {"Null", "{\"Settings\": {\n  \"A\": null}}", 2, 8, "/Settings/A",
     "null is not a settings value"},
    {"NullInArray", "{\"Settings\": {\"A\": [1, null]}}", 1, 24, "/Settings/A/1",
     "null is not a settings value"},
    {"IntegerAboveInt32", "{\"Settings\": {\"A\": 2147483648}}", 1, 20, "/Settings/A",
     "the integer 2147483648 is outside the 32-bit range; write a fraction to store a double"},
    {"IntegerBelowInt32", "{\"Settings\": {\"A\": [1, -2147483649]}}", 1, 24, "/Settings/A",
     "the integer -2147483649 is outside the 32-bit range; write a fraction to store a double"},
    {"IntegerBeyond64Bits", "{\"Settings\": {\"A\": 123456789012345678901234}}", 1, 20,
     "/Settings/A",
     "the integer 123456789012345678901234 is outside the 32-bit range; write a fraction to "
     "store a double"},
    {"DoubleOverflow", "{\"Settings\": {\"A\": 1e400}}", 1, 20, "/Settings/A",
     "the number 1e400 is outside the range of a double"},
    {"StringsThenNumbers", "{\"Settings\": {\"A\": [\"x\", 1]}}", 1, 26, "/Settings/A/1",
     "an array mixes strings and numbers"},
    {"NumbersThenStrings", "{\"Settings\": {\"A\": [1.5, \"x\"]}}", 1, 26, "/Settings/A/1",
     "an array mixes numbers and strings"},
    {"NestedArray", "{\"Settings\": {\"A\": [[1]]}}", 1, 21, "/Settings/A/0",
     "an array inside an array"},
    {"ArrayOfObjects", "{\"Settings\": {\"A\": [{\"B\": 1}]}}", 1, 21, "/Settings/A/0",
     "an object inside an array"},
    {"ArrayOfBooleans", "{\"Settings\": {\"A\": [true]}}", 1, 21, "/Settings/A/0",
     "true or false inside an array: arrays hold strings or numbers"},
    {"DuplicateKey", "{\"Settings\": {\"A\": 1, \"A\": 2}}", 1, 23, "/Settings/A",
     "duplicate key \"A\" in one object; the first is at line 1, column 15"},
    {"DuplicateDirectory", "{\"Settings\": {\"D\": {\"x\": 1}, \"D\": {}}}", 1, 30, "/Settings/D",
     "duplicate key \"D\" in one object; the first is at line 1, column 15"},
    {"EmptyName", "{\"Settings\": {\"\": 1}}", 1, 15, "/Settings/", "empty name"},
    {"NameWithSlash", "{\"Settings\": {\"a/b\": 1}}", 1, 15, "/Settings/a~1b",
     "the name \"a/b\" contains \"/\""},
    {"PointerEscapesTilde", "{\"Settings\": {\"a~b\": null}}", 1, 22, "/Settings/a~0b",
     "null is not a settings value"},
    {"ColumnCountsCharacters", "{\"Settings\": {\"\xC3\x84\": null}}", 1, 20, "/Settings/\xC3\x84",
     "null is not a settings value"},
    {"LinkWithMoreMembers", "{\"Settings\": {\"L\": {\"$link\": \"/x\", \"y\": 1}}}", 1, 36,
     "/Settings/L/y", "a link object holds \"$link\" and nothing else"},
    {"LinkAfterMembers", "{\"Settings\": {\"L\": {\"y\": 1, \"$link\": \"/x\"}}}", 1, 29,
     "/Settings/L/$link", "\"$link\" must be the only member of its object"},
    {"LinkToRelativeKey", "{\"Settings\": {\"L\": {\"$link\": \"x\"}}}", 1, 30, "/Settings/L/$link",
     "a link target must be an absolute key such as \"/Settings/Name\""},
    {"LinkToNumber", "{\"Settings\": {\"L\": {\"$link\": 1}}}", 1, 30, "/Settings/L/$link",
     "\"$link\" must be a string: the key it leads to"},
    {"RootLink", "{\"$link\": \"/x\"}", 1, 2, "/$link",
     "the root of the settings tree cannot be a link"},
};

// GoogleTest runs this test and the next for every instantiation of the fixture linked into the
// program, those in other source files included, so neither may count on the rows above.
TEST_P(SettingsFileRefusal, NamesThePlace) {
  const RefusalCase& refusal = GetParam();
  try {
    vorn::loadSettings(refusal.json, "case.json");
    FAIL() << "loaded";
  } catch (const vorn::SettingsFileError& error) {
    EXPECT_EQ(error.file(), "case.json");
    EXPECT_EQ(error.line(), refusal.line);
    EXPECT_EQ(error.column(), refusal.column);
    EXPECT_EQ(error.pointer(), refusal.pointer);
    // The full message is file, line, column, pointer and reason. With an empty pointer, as in
    // RootNotObject, it starts "case.json:1:1: : ".
    const std::string place = "case.json:" + std::to_string(refusal.line) + ":" +
                              std::to_string(refusal.column) + ": " + refusal.pointer + ": ";
    if (refusal.reason != nullptr) {
      EXPECT_EQ(error.reason(), refusal.reason);
      EXPECT_EQ(error.what(), place + refusal.reason);
    } else {
      // The parser's own wording is not pinned, only that there is some and that the message ends
      // with it.
      EXPECT_FALSE(error.reason().empty());
      EXPECT_EQ(error.what(), place + error.reason());
    }
  }
}

// Many refused texts hold a good "A" before their fault. In MissingComma a loader that stored
// members as it read them would have turned the 7 into a 1 by the time it met the error.
TEST_P(SettingsFileRefusal, LeavesTheTreeAsItWas) {
  tree.set("/Settings/AnalysisType", "Steady");
  tree.set("/Settings/A", 7);
  tree.link("/Settings/L", "/Settings/A");
  const auto before = snapshotTree();
  EXPECT_THROW(vorn::loadSettings(GetParam().json, "case.json"), vorn::SettingsFileError);
  EXPECT_EQ(snapshotTree(), before);
}

// The prefix "Refusals" must differ from that of other instantiations of this fixture in the same
// program.
INSTANTIATE_TEST_SUITE_P(Refusals, SettingsFileRefusal, ::testing::ValuesIn(kRefusals),
                         cosim::testing::NameFromPrint());

TEST_F(SettingsFile, RefusesNestingBeyondTheLimit) {
  const std::string reason = "nesting deeper than " + std::to_string(vorn::kMaxSettingsDepth) +
                             " levels of objects and arrays";
  // The number in the innermost object adds no level, so exactly the limit still loads.
  EXPECT_NO_THROW(vorn::loadSettings(nestedObjects(vorn::kMaxSettingsDepth), "deep.json"));
  // Refused where the object one level too deep opens.
  EXPECT_THROW_MESSAGE(
      vorn::loadSettings(nestedObjects(vorn::kMaxSettingsDepth + 1), "deep.json"),
      vorn::SettingsFileError,
      "deep.json:1:" + std::to_string(6 * vorn::kMaxSettingsDepth + 1) + ": " +
          [] {
            std::string pointer;
            // Runs one time fewer than the limit, because the literal "/d" after the call adds the
            // last name. The object that is refused is the value of that last "d".
            for (std::size_t i = 1; i < vorn::kMaxSettingsDepth; ++i) pointer += "/d";
            return pointer;
          }() +
          "/d: " + reason);
  // Far deeper input is refused too, without exhausting the stack.
  try {
    // The loader must stop at the limit rather than recurse through all the levels before it
    // judges the depth.
    vorn::loadSettings(nestedObjects(100000), "deeper.json");
    ADD_FAILURE() << "loaded";
  } catch (const vorn::SettingsFileError& error) {
    EXPECT_EQ(error.reason(), reason);
  }
}

// Puts the repeated name after 40 others, so that the search for duplicates is tried on a large
// object as well as on the small ones in the table.
TEST_F(SettingsFile, RefusesADuplicateAmongManyMembers) {
  std::string text = "{\"Settings\": {";
  for (int i = 0; i < 40; ++i) text += "\"K" + std::to_string(i) + "\": 1, ";
  // The size before the name is appended is its offset from 0, and one more makes it a column. The
  // first K3 is at 42: the opening takes 14 characters and K0 to K2 take nine each, so it starts
  // at 14 + 27 + 1.
  const std::size_t column = text.size() + 1;
  text += "\"K3\": 2}}";
  EXPECT_THROW_MESSAGE(vorn::loadSettings(text, "many.json"), vorn::SettingsFileError,
                       "many.json:1:" + std::to_string(column) +
                           ": /Settings/K3: duplicate key \"K3\" in one object; the first is at "
                           "line 1, column 42");
}

TEST_F(SettingsFile, SkipsAByteOrderMark) {
  vorn::loadSettings("\xEF\xBB\xBF{\"Settings\": {\"A\": 1}}", "bom.json");
  EXPECT_STREQ(tree.item("/Settings/A")->type(), "int");
  // The mark takes no column: null is at 7, as it would be without it.
  EXPECT_THROW_MESSAGE(vorn::loadSettings("\xEF\xBB\xBF{\"A\": null}", "bom.json"),
                       vorn::SettingsFileError, "bom.json:1:7: /A: null is not a settings value");
}

TEST_F(SettingsFile, ReplacesTheWholeTree) {
  tree.set("/Settings/Old", 1);
  // A key outside "/Settings" must go too, although the new text does not mention it.
  tree.set("/Other", "x");
  vorn::loadSettings("{\"Settings\": {\"New\": 2}}", "new.json");
  EXPECT_EQ(snapshotTree(), (std::map<std::string, std::string>{{"/Settings", "Directory:"},
                                                                {"/Settings/New", "int:2"}}));
}

TEST_F(SettingsFile, LoadsAFileAndNamesOneThatCannotBeOpened) {
  // The macro must expand to a string literal, since it is joined to the file name at compile
  // time.
  const std::string path = VORN_EXAMPLES_DIR "/fluid-structure.json";
  vorn::loadSettingsFile(path);
  EXPECT_EQ(Database("/Settings").find<std::string>("AnalysisType"), "Transient");

  const auto before = snapshotTree();
  // No line or column follows the name here, as no text was read. The tree to be kept is the
  // example just loaded.
  EXPECT_THROW_MESSAGE(vorn::loadSettingsFile("/no/such/settings.json"), vorn::SettingsFileError,
                       "/no/such/settings.json: cannot open: No such file or directory");
  EXPECT_EQ(snapshotTree(), before);
}

}  // namespace
