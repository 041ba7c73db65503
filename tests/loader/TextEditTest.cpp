// Changes to a settings file's text that keep the rest of it, and the one layout of a file.

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>

#include "support/SettingsTest.h"
#include "vorn/SettingsLayout.h"
#include "vorn/SourceMap.h"
#include "vorn/TextEdit.h"

namespace {

using cosim::testing::SettingsTest;

// Checks how settings text is changed and laid out: an edit that writes one value, the search for
// a link on the way to a key, and the formatting of a whole text. For an edit, edited() loads the
// text into a source map, asks for the edit at a key and applies it to the text the source map
// holds. The cases compare whole texts, so a byte changed outside the edit fails them too.
class TextEditTest : public SettingsTest {
 protected:
  // "text" with "value" written at "key", or nothing where no edit can place it.
  std::optional<std::string> edited(const std::string& text, const std::string& key,
                                    const std::string& value, vorn::MissingObjects missing) {
    vorn::SourceMap source;
    // Has to come before the edit is asked for: settingValueEdit gets no text, only the source map
    // that this load fills.
    vorn::loadSettingsWithSourceMap(text, "inline", source);
    const std::optional<vorn::TextEdit> edit = vorn::settingValueEdit(source, key, value, missing);
    if (!edit) return std::nullopt;
    return vorn::applyTextEdit(source.text(), *edit);
  }
};

TEST_F(TextEditTest, ChangesOneValueOrAddsAMemberInTheFilesLayout) {
  struct Case {
    const char* name;
    std::string text;
    std::string key;
    std::string value;
    std::optional<std::string> expected;
    // Cases that leave this out run with Refused, so a key whose directory has no object must give
    // no edit.
    vorn::MissingObjects missing = vorn::MissingObjects::Refused;
  };
  // One text with several layouts: extra blanks around 0.5, an object on one line, an empty one,
  // and a tab before "Names" where other members have four blanks. A single fixed indentation
  // would fail the cases.
  const std::string file =
      "{\"Settings\": {\n"
      "    \"$comment\": \"kept\",\n"
      "    \"EndTime\":   0.5 ,\n"
      "    \"Solver\": {\"Order\": 2},\n"
      "    \"Empty\": {},\n"
      "    \"Deep\": {\n"
      "\t\"Names\": [\"a\"]\n"
      "    }\n"
      "}}\n";
  // New text takes its layout from the object that receives it. In "Deep" the member "Names"
  // stands after a tab, so "M" gets a tab, "N" a tab and two blanks, "A" a tab and four. In
  // "Empty", whose line has four blanks, "A" gets six and the closing brace four. "Solver" is on
  // one line, so even nested new objects stay on it.
  const Case cases[] = {
      {"value in place, the blanks around it kept", file, "/Settings/EndTime", "2.5",
       "{\"Settings\": {\n"
       "    \"$comment\": \"kept\",\n"
       "    \"EndTime\":   2.5 ,\n"
       "    \"Solver\": {\"Order\": 2},\n"
       "    \"Empty\": {},\n"
       "    \"Deep\": {\n"
       "\t\"Names\": [\"a\"]\n"
       "    }\n"
       "}}\n"},
      {"a list in place", file, "/Settings/Deep/Names", "[\"b\", \"c\"]",
       "{\"Settings\": {\n"
       "    \"$comment\": \"kept\",\n"
       "    \"EndTime\":   0.5 ,\n"
       "    \"Solver\": {\"Order\": 2},\n"
       "    \"Empty\": {},\n"
       "    \"Deep\": {\n"
       "\t\"Names\": [\"b\", \"c\"]\n"
       "    }\n"
       "}}\n"},
      {"a new last member with the members' indentation", file, "/Settings/Deep/On", "true",
       "{\"Settings\": {\n"
       "    \"$comment\": \"kept\",\n"
       "    \"EndTime\":   0.5 ,\n"
       "    \"Solver\": {\"Order\": 2},\n"
       "    \"Empty\": {},\n"
       "    \"Deep\": {\n"
       "\t\"Names\": [\"a\"],\n"
       "\t\"On\": true\n"
       "    }\n"
       "}}\n"},
      {"an object on one line stays on one", file, "/Settings/Solver/Tolerance", "1e-6",
       "{\"Settings\": {\n"
       "    \"$comment\": \"kept\",\n"
       "    \"EndTime\":   0.5 ,\n"
       "    \"Solver\": {\"Order\": 2, \"Tolerance\": 1e-6},\n"
       "    \"Empty\": {},\n"
       "    \"Deep\": {\n"
       "\t\"Names\": [\"a\"]\n"
       "    }\n"
       "}}\n"},
      {"an empty object opens onto lines, one step deeper", file, "/Settings/Empty/A", "1",
       "{\"Settings\": {\n"
       "    \"$comment\": \"kept\",\n"
       "    \"EndTime\":   0.5 ,\n"
       "    \"Solver\": {\"Order\": 2},\n"
       "    \"Empty\": {\n"
       "      \"A\": 1\n"
       "    },\n"
       "    \"Deep\": {\n"
       "\t\"Names\": [\"a\"]\n"
       "    }\n"
       "}}\n"},
      {"a name that needs escaping", "{\"Settings\": {\r\n  \"A\": 1\r\n}}", "/Settings/Q\"x", "2",
       "{\"Settings\": {\r\n  \"A\": 1,\r\n  \"Q\\\"x\": 2\r\n}}"},
      {"no object for the key's directory", file, "/Settings/Missing/A", "1", std::nullopt},
      {"the key's directory is a value", file, "/Settings/EndTime/A", "1", std::nullopt},
      {"the missing objects written, a step deeper each", file, "/Settings/Deep/M/N/A", "1",
       "{\"Settings\": {\n"
       "    \"$comment\": \"kept\",\n"
       "    \"EndTime\":   0.5 ,\n"
       "    \"Solver\": {\"Order\": 2},\n"
       "    \"Empty\": {},\n"
       "    \"Deep\": {\n"
       "\t\"Names\": [\"a\"],\n"
       "\t\"M\": {\n"
       "\t  \"N\": {\n"
       "\t    \"A\": 1\n"
       "\t  }\n"
       "\t}\n"
       "    }\n"
       "}}\n",
       vorn::MissingObjects::Written},
      {"the missing objects on one line in an object on one", file, "/Settings/Solver/M/A", "1",
       "{\"Settings\": {\n"
       "    \"$comment\": \"kept\",\n"
       "    \"EndTime\":   0.5 ,\n"
       "    \"Solver\": {\"Order\": 2, \"M\": {\"A\": 1}},\n"
       "    \"Empty\": {},\n"
       "    \"Deep\": {\n"
       "\t\"Names\": [\"a\"]\n"
       "    }\n"
       "}}\n",
       vorn::MissingObjects::Written},
      {"no object to hold the missing ones", file, "/Settings/EndTime/M/A", "1", std::nullopt,
       vorn::MissingObjects::Written},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(edited(c.text, c.key, c.value, c.missing), c.expected) << c.name;
  }
}

TEST_F(TextEditTest, FindsALinkAtTheKeyOrOnTheWayToIt) {
  vorn::SourceMap source;
  vorn::loadSettingsWithSourceMap(
      "{\"Settings\": {\"B\": {\"C\": 1}, \"A\": {\"$link\": \"/Settings/B\"}, \"D\": 2}}",
      "inline", source);
  const std::optional<vorn::LinkOnTheWay> atKey = vorn::linkOnTheWay(source, "/Settings/A");
  ASSERT_TRUE(atKey);
  EXPECT_EQ(atKey->at, "/Settings/A");
  EXPECT_EQ(atKey->target, "/Settings/B");
  // The path goes on past the link: the answer names "/Settings/A", where the link stands, not the
  // key asked for.
  const std::optional<vorn::LinkOnTheWay> below = vorn::linkOnTheWay(source, "/Settings/A/C");
  ASSERT_TRUE(below);
  EXPECT_EQ(below->at, "/Settings/A");
  // Being the target of a link does not make a path lead through one.
  EXPECT_FALSE(vorn::linkOnTheWay(source, "/Settings/B/C"));
  EXPECT_FALSE(vorn::linkOnTheWay(source, "/Settings/D"));
}

TEST(SettingsLayout, LaysOutEveryValueKeepingOrderCommentsAndSpelling) {
  struct Case {
    const char* name;
    std::string text;
    std::string expected;
  };
  const Case cases[] = {
      {"order, comments, number and string spelling kept",
       "{\"Settings\":{\"Z\":1.50,\"$comment\":\"a \\u0041\",\"A\":[1,2 ,3],\"E\":{},\"L\":[]}}",
       "{\n  \"Settings\": {\n    \"Z\": 1.50,\n    \"$comment\": \"a \\u0041\",\n"
       "    \"A\": [1, 2, 3],\n    \"E\": {},\n    \"L\": []\n  }\n}\n"},
      {"a list of objects, an element a line", "{\"L\": [{\"a\": 1}, 2]}",
       "{\n  \"L\": [\n    {\n      \"a\": 1\n    },\n    2\n  ]\n}\n"},
      {"Windows line ends stay", "{\"A\": 1,\r\n\"B\": {\"C\": true}}\r\n",
       "{\r\n  \"A\": 1,\r\n  \"B\": {\r\n    \"C\": true\r\n  }\r\n}\r\n"},
      {"an empty root", " {} ", "{}\n"},
  };
  for (const Case& c : cases) {
    const std::string formatted = vorn::formatSettingsText(c.text);
    EXPECT_EQ(formatted, c.expected) << c.name;
    // A text already in the layout must come out unchanged, or each run would change the file
    // again.
    EXPECT_EQ(vorn::formatSettingsText(formatted), formatted) << c.name << ": formatted twice";
  }
  // Text after the root value, and below it a member without its colon, end in an exception, so a
  // caller gets no half laid out text.
  EXPECT_THROW(vorn::formatSettingsText("{\"A\": 1} 2"), std::invalid_argument);
  EXPECT_THROW(vorn::formatSettingsText("{\"A\" 1}"), std::invalid_argument);
}

TEST(SettingsLayout, TheExamplesAreInTheLayout) {
  // "broken" belongs here too: its settings have faults, but its text is JSON. A new example is
  // checked only once its name is in this list.
  for (const char* name :
       {"fluid-structure", "conjugate-heat-transfer", "server-coupling", "broken"}) {
    std::ifstream in(std::string(VORN_EXAMPLES_DIR) + "/" + name + ".json", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    EXPECT_EQ(vorn::formatSettingsText(text.str()), text.str()) << name;
  }
}

}  // namespace
