// Where the position-recording load finds each member of a file.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "TreeSnapshot.h"
#include "support/SettingsTest.h"
#include "vorn/SettingsFile.h"
#include "vorn/SourceMap.h"

namespace {

using cosim::testing::SettingsTest;
using cosim::testing::snapshotTree;

// The text of a span, and the line and column where it starts.
struct Found {
  std::string text;
  std::size_t line;
  std::size_t column;
};

Found spanOf(const vorn::SourceMap& map, const vorn::SourceSpan& span) {
  const vorn::SourcePosition position = map.position(span.offset);
  return {map.text().substr(span.offset, span.length), position.line, position.column};
}

class SourceMapTest : public SettingsTest {};

TEST_F(SourceMapTest, PlacesEveryNameValueAndElement) {
  // A byte order mark, a line break of Windows, an escaped name and a name in another script.
  const std::string text =
      "\xEF\xBB\xBF{\"Settings\": {\r\n"
      "  \"End\\u0054ime\": 0.5,\n"
      "  \"R\xC3\xA9gion\": {\"Names\": [\"a\", \"b\\\"c\"], \"On\": true},\n"
      "  \"Shared\": {\"$link\": \"/Settings/EndTime\"}\n"
      "}}\n";
  vorn::SourceMap map;
  vorn::loadSettingsWithSourceMap(text, "set-up.json", map);
  EXPECT_EQ(map.sourceName(), "set-up.json");

  struct Case {
    const char* key;
    const char* name;
    const char* value;
    std::size_t line;
    std::size_t column;  // of the value
  };
  const Case cases[] = {
      {"/Settings/EndTime", "\"End\\u0054ime\"", "0.5", 2, 19},
      {"/Settings/R\xC3\xA9gion", "\"R\xC3\xA9gion\"", nullptr, 3, 13},
      {"/Settings/R\xC3\xA9gion/Names", "\"Names\"", "[\"a\", \"b\\\"c\"]", 3, 23},
      {"/Settings/R\xC3\xA9gion/On", "\"On\"", "true", 3, 44},
      {"/Settings/Shared", "\"Shared\"", "{\"$link\": \"/Settings/EndTime\"}", 4, 13},
  };
  for (const Case& c : cases) {
    const vorn::SourceEntry* entry = map.find(c.key);
    ASSERT_NE(entry, nullptr) << c.key;
    EXPECT_EQ(spanOf(map, entry->name).text, c.name) << c.key;
    const Found value = spanOf(map, entry->value);
    if (c.value != nullptr) {
      EXPECT_EQ(value.text, c.value) << c.key;
    }
    EXPECT_EQ(value.line, c.line) << c.key;
    EXPECT_EQ(value.column, c.column) << c.key;
  }
  const vorn::SourceEntry* element = map.findElement("/Settings/R\xC3\xA9gion/Names", 1);
  ASSERT_NE(element, nullptr);
  EXPECT_EQ(spanOf(map, element->value).text, "\"b\\\"c\"");
  EXPECT_EQ(map.findElement("/Settings/R\xC3\xA9gion/Names", 2), nullptr);
  EXPECT_EQ(map.find("/Settings/Missing"), nullptr);
  // The root is the whole document; the line keeps no line break.
  ASSERT_NE(map.find(""), nullptr);
  EXPECT_EQ(map.find("")->value.offset, 0u);
  EXPECT_EQ(map.lineText(1), "{\"Settings\": {");
  EXPECT_EQ(map.lineText(6), "");
}

// Members are told apart by their whole path: the same name under other parents, a name
// that begins another, and a name that holds the pointer's escape character.
TEST_F(SourceMapTest, FindsEachKeyByItsWholePath) {
  const std::string text =
      "{\"Settings\": {\"A\": 1, \"AB\": 2, \"B\": {\"A\": 3, \"x~y\": 4}, \"x~0y\": 5}}";
  vorn::SourceMap map;
  vorn::loadSettingsWithSourceMap(text, "set-up.json", map);
  struct Case {
    const char* key;
    const char* value;  // null: not found
  };
  const Case cases[] = {
      {"/Settings/A", "1"},       {"/Settings/AB", "2"},         {"/Settings/B/A", "3"},
      {"/Settings/B/x~y", "4"},   {"/Settings/x~0y", "5"},       {"/Settings/B/AB", nullptr},
      {"/Settings/A/", nullptr},  {"Settings/A", nullptr},       {"/A", nullptr},
      {"/Settings/x~y", nullptr}, {"/Settings/B/x~0y", nullptr},
  };
  for (const Case& c : cases) {
    const vorn::SourceEntry* entry = map.find(c.key);
    if (c.value == nullptr) {
      EXPECT_EQ(entry, nullptr) << c.key;
      continue;
    }
    ASSERT_NE(entry, nullptr) << c.key;
    EXPECT_EQ(spanOf(map, entry->value).text, c.value) << c.key;
  }
}

TEST_F(SourceMapTest, LoadsTheSameTreeAsThePlainLoad) {
  const std::string text = R"({"Settings": {"A": 1, "B": [1.5, 2], "C": {"D": "x"}}})";
  vorn::loadSettings(text, "plain.json");
  const auto plain = snapshotTree();
  vorn::SourceMap map;
  vorn::loadSettingsWithSourceMap(text, "mapped.json", map);
  EXPECT_EQ(snapshotTree(), plain);
}

TEST_F(SourceMapTest, KeepsTheTextOfARefusedFile) {
  const std::string text = "{\"Settings\": {\"A\": 1, \"A\": 2}}";
  vorn::SourceMap map;
  EXPECT_THROW(vorn::loadSettingsWithSourceMap(text, "twice.json", map), vorn::SettingsFileError);
  EXPECT_EQ(map.text(), text);
  EXPECT_EQ(map.find("/Settings/A"), nullptr);
}

// Where no member is named "$link", a key that the map does not hold is behind no link.
TEST_F(SourceMapTest, TellsWhetherTheFileWritesALink) {
  const struct {
    const char* text;
    bool links;
  } cases[] = {
      {R"({"Settings": {"A": 1, "B": {"link": "/Settings/A"}}})", false},
      {R"({"Settings": {"A": 1, "B": {"$link": "/Settings/A"}}})", true},
      {R"({"Settings": {"A": 1, "B": {"C": {"\u0024link": "/Settings/A"}}}})", true},
      {R"({"Settings": {"A": "$link"}})", false},
  };
  vorn::SourceMap map;
  for (const auto& c : cases) {
    vorn::loadSettingsWithSourceMap(c.text, "links.json", map);
    EXPECT_EQ(map.writesLinks(), c.links) << c.text;
  }
}

// The places are noted at the first look-up: a map loaded again, or refused after it was
// read, answers for the text it holds now.
TEST_F(SourceMapTest, PlacesTheTextItHoldsNow) {
  vorn::SourceMap map;
  vorn::loadSettingsWithSourceMap(R"({"Settings": {"A": 1}})", "first.json", map);
  ASSERT_NE(map.find("/Settings/A"), nullptr);
  vorn::loadSettingsWithSourceMap(R"({"Settings": {"B": 2}})", "second.json", map);
  EXPECT_EQ(map.find("/Settings/A"), nullptr);
  ASSERT_NE(map.find("/Settings/B"), nullptr);
  EXPECT_EQ(spanOf(map, map.find("/Settings/B")->value).text, "2");
  const std::string broken = R"({"Settings": {"B": [2, )";
  EXPECT_THROW(vorn::loadSettingsWithSourceMap(broken, "broken.json", map),
               vorn::SettingsFileError);
  EXPECT_EQ(map.find("/Settings/B"), nullptr);
  EXPECT_EQ(map.text(), broken);
}

// A finder keeps the levels of the last key it found: whatever the order of the keys, it finds
// what the map finds, and places an offset where the map does, from any last place.
TEST_F(SourceMapTest, AFinderFindsWhatTheMapFinds) {
  const std::string text =
      "{\"$comment\": \"one\", \"Settings\": {\"A\": 1, \"AB\": {\"C\": [2, 3]},\n"
      "  \"B\": {\"A\": 4, \"x~y\": 5, \"$comment\": \"a\", \"$comment\": \"b\"}},\n"
      "\"$comment\": \"two\"}\n";
  vorn::SourceMap map;
  vorn::loadSettingsWithSourceMap(text, "finder.json", map);
  const char* keys[] = {
      "/Settings/A",         "/Settings/A",      "/Settings/AB",         "/Settings/AB/C/1/D",
      "/Settings/AB/C/0",    "/Settings/AB/C/2", "/Settings/AB/C/2",     "/Settings/AB/C",
      "/Settings/B/A",       "/Settings/B/x~y",  "/Settings/B/x",        "/Settings/B/x~y/z",
      "/Settings/A/",        "/Settings//A",     "Settings/A",           "",
      "/Settings",           "/Settings/B/A",    "/Settings/BA",         "/Settings/B",
      "/$comment/a",         "/$comment",        "/Settings/B/$comment", "/Settings/B/$comment/",
      "/Settings/Missing/A", "/Settings/AB/C/1"};
  vorn::SourceMap::Finder finder(map);
  for (const char* key : keys) EXPECT_EQ(finder.find(key), map.find(key)) << key;
  // A name written twice in one object is one key, at the place of the last.
  ASSERT_NE(map.find("/$comment"), nullptr);
  EXPECT_EQ(spanOf(map, map.find("/$comment")->value).text, "\"two\"");
  ASSERT_NE(map.find("/Settings/B/$comment"), nullptr);
  EXPECT_EQ(spanOf(map, map.find("/Settings/B/$comment")->value).text, "\"b\"");
  EXPECT_NE(map.find("/Settings/B/x~y"), nullptr);
  // A value with many members below it is found through the table, the others in place.
  std::string big = "{\"Settings\": {\"Big\": {";
  for (int i = 0; i < 100; ++i)
    big += "\"K" + std::to_string(i) + "\": {\"V\": " + std::to_string(i) + "}, ";
  big += "\"$comment\": \"a\", \"$comment\": \"b\"}, \"Small\": {\"V\": 1}}}";
  vorn::SourceMap large;
  vorn::loadSettingsWithSourceMap(big, "big.json", large);
  vorn::SourceMap::Finder inLarge(large);
  for (const char* key :
       {"/Settings/Big/K0/V", "/Settings/Big/K99/V", "/Settings/Big/K7", "/Settings/Big/K100",
        "/Settings/Big/K1/W", "/Settings/Small/V", "/Settings/Big/$comment", "/Settings/Big"}) {
    EXPECT_EQ(inLarge.find(key), large.find(key)) << key;
  }
  ASSERT_NE(large.find("/Settings/Big/K99/V"), nullptr);
  EXPECT_EQ(spanOf(large, large.find("/Settings/Big/K99/V")->value).text, "99");
  EXPECT_EQ(large.find("/Settings/Big/K100"), nullptr);
  ASSERT_NE(large.find("/Settings/Big/$comment"), nullptr);
  EXPECT_EQ(spanOf(large, large.find("/Settings/Big/$comment")->value).text, "\"b\"");
  for (std::size_t from = 0; from <= text.size(); from += 7) {
    for (std::size_t at = text.size() + 1; at-- > 0;) {
      vorn::SourceMap::Finder places(map);
      places.position(from);
      const vorn::SourcePosition near = places.position(at);
      const vorn::SourcePosition anywhere = map.position(at);
      ASSERT_EQ(near.line, anywhere.line) << from << " " << at;
      ASSERT_EQ(near.column, anywhere.column) << from << " " << at;
    }
  }
}

TEST_F(SourceMapTest, CountsColumnsInCharactersOnLinesOfAnyLength) {
  // Characters of one to four bytes on a line far longer than a block of the column count,
  // then a short line: every character's place, and the way back to its byte.
  const std::string pieces[] = {"a", "\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80"};
  std::string text;
  for (std::size_t i = 0; i < 3000; ++i) text += pieces[i * 7 % 4];
  text += "\nshort";
  vorn::SourceMap map;
  map.reset("long.json", text);
  std::size_t line = 1;
  std::size_t column = 1;
  for (std::size_t at = 0; at <= text.size(); ++at) {
    if (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) continue;
    const vorn::SourcePosition position = map.position(at);
    ASSERT_EQ(position.line, line) << at;
    ASSERT_EQ(position.column, column) << at;
    ASSERT_EQ(map.offsetOf(position), at) << at;
    if (at < text.size() && text[at] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  // A column past its line ends there; a line past the text at its end.
  EXPECT_EQ(map.offsetOf({1, 100000}), text.find('\n'));
  EXPECT_EQ(map.offsetOf({3, 1}), text.size());
}

}  // namespace
