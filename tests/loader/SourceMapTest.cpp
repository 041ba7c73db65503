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

}  // namespace
