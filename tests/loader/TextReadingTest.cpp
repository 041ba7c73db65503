// The helpers that read settings text as written: the line index under every place the
// loader, check and the language server give, and the tokenizer and string decoding under the
// source map, the language server's cursor and the loader's search for a member.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "vorn/JsonText.h"
#include "vorn/LineIndex.h"

namespace {

using vorn::JsonTokenKind;

vorn::LineCounting editorCounting() {
  vorn::LineCounting counting;
  counting.firstNumber = 0;
  counting.everyLineBreak = true;
  counting.utf16Units = true;
  counting.columnsNameCharacters = false;
  return counting;
}

// One text under both counts: "\r\n" and a bare "\r" end a line only for an editor, and a
// character outside the basic plane is two of its units.
TEST(LineIndex, CountsAsEachRuleSays) {
  const std::string text =
      "a\r\nb\rc\xF0\x9F\x98\x80"
      "d\n\xC3\xA9x";
  struct Case {
    std::size_t offset;
    vorn::LinePlace loader;
    vorn::LinePlace editor;
  };
  const std::vector<Case> cases = {
      {0, {1, 1}, {0, 0}},  {1, {1, 2}, {0, 1}},  {3, {2, 1}, {1, 0}},  {5, {2, 3}, {2, 0}},
      {10, {2, 5}, {2, 3}}, {12, {3, 1}, {3, 0}}, {14, {3, 2}, {3, 1}}, {99, {3, 3}, {3, 2}},
  };
  const vorn::LineIndex loader(text);
  const vorn::LineIndex editor(text, editorCounting());
  for (const Case& c : cases) {
    const vorn::LinePlace atLoader = loader.placeOf(text, c.offset);
    const vorn::LinePlace atEditor = editor.placeOf(text, c.offset);
    EXPECT_EQ(atLoader.line, c.loader.line) << c.offset;
    EXPECT_EQ(atLoader.column, c.loader.column) << c.offset;
    EXPECT_EQ(atEditor.line, c.editor.line) << c.offset;
    EXPECT_EQ(atEditor.column, c.editor.column) << c.offset;
    const std::size_t back = std::min(c.offset, text.size());
    EXPECT_EQ(loader.offsetOf(text, c.loader), back) << c.offset;
    EXPECT_EQ(editor.offsetOf(text, c.editor), back) << c.offset;
  }
}

// An index edited change by change, as the language server keeps a document's, places every
// offset and every line and column as one built on the changed text does: changes that make
// and break "\r\n", join and split lines, cross the checkpoints of long lines and cut
// characters of several bytes and units.
TEST(LineIndex, EditedPlacesAsBuiltOnTheChangedText) {
  struct Change {
    std::size_t from;
    std::size_t removed;
    std::string inserted;
  };
  std::string start = "{\r\n  \"a\": 1,\r  \"\xC3\xA9\": \"\xF0\x9F\x98\x80\"\n}";
  start += std::string(150, 'x') + "\xE2\x82\xAC" + std::string(100, 'y') + "\n\n";
  const std::vector<Change> changes = {
      {2, 0, "\n"},
      {1, 1, ""},
      {0, 0, "\r"},
      {1, 0, "\n"},
      {6, 4, "b\r\nc"},
      {40, 20, ""},
      {60, 0, "\xF0\x9F\x98\x81z"},
      {100, 0, std::string(70, 'q') + "\n"},
      {5, 30, std::string(3, '\r')},
      {0, 0, "\xC3\xA9\r"},
      {20, 1, "\n\r\n"},
      {0, 3, ""},
      {2, 0, ""},
  };
  for (const vorn::LineCounting& counting : {vorn::LineCounting{}, editorCounting()}) {
    std::string text = start;
    vorn::LineIndex edited(text, counting);
    for (const Change& change : changes) {
      const std::size_t from = std::min(change.from, text.size());
      const std::size_t removed = std::min(change.removed, text.size() - from);
      text.replace(from, removed, change.inserted);
      edited.edit(text, from, removed, change.inserted.size());
      const vorn::LineIndex built(text, counting);
      for (std::size_t offset = 0; offset <= text.size() + 1; ++offset) {
        const vorn::LinePlace want = built.placeOf(text, offset);
        const vorn::LinePlace got = edited.placeOf(text, offset);
        ASSERT_EQ(got.line, want.line) << "after the change at " << from << ", offset " << offset;
        ASSERT_EQ(got.column, want.column) << "after the change at " << from << ", " << offset;
      }
      for (std::size_t line = 0; line < 12; ++line) {
        for (std::size_t column = 0; column < 300; column += 7) {
          ASSERT_EQ(edited.offsetOf(text, {line, column}), built.offsetOf(text, {line, column}))
              << "after the change at " << from << ", line " << line << ", column " << column;
        }
      }
    }
  }
}

// Where a line begins with bytes that start no character, its first column is its first
// character for the loader and its first byte for an editor's cursor.
TEST(LineIndex, PlacesTheFirstColumnOfALineOfStrayBytesByItsRule) {
  const std::string text = "{\n\x80\x80 x}";
  vorn::LineCounting cursor;
  cursor.columnsNameCharacters = false;
  EXPECT_EQ(vorn::LineIndex(text).offsetOf(text, {2, 1}), 4U);
  EXPECT_EQ(vorn::LineIndex(text, cursor).offsetOf(text, {2, 1}), 2U);
  EXPECT_EQ(vorn::LineIndex(text, editorCounting()).offsetOf(text, {1, 0}), 2U);
}

// A column past its line stays on it, however far past the line the count's checkpoints lie.
TEST(LineIndex, KeepsAColumnPastItsLineOnIt) {
  const std::string text = "ab\n" + std::string(1000, 'x');
  EXPECT_EQ(vorn::LineIndex(text).offsetOf(text, {1, 500}), 2U);
  EXPECT_EQ(vorn::LineIndex(text, editorCounting()).offsetOf(text, {0, 500}), 2U);
}

TEST(JsonText, TokenizesTextThatDoesNotParse) {
  const std::string text = "{\"a\\\"b\": tru, [\"open\n]\"x";
  std::vector<JsonTokenKind> kinds;
  std::vector<std::string> written;
  for (vorn::JsonToken token = vorn::nextJsonToken(text, 0); token.kind != JsonTokenKind::End;
       token = vorn::nextJsonToken(text, token.end)) {
    kinds.push_back(token.kind);
    written.push_back(token.kind == JsonTokenKind::String
                          ? "\"" + std::string(token.content(text)) + (token.closed ? "\"" : "")
                          : text.substr(token.start, token.end - token.start));
  }
  EXPECT_EQ(kinds, (std::vector<JsonTokenKind>{
                       JsonTokenKind::OpenObject, JsonTokenKind::String, JsonTokenKind::Colon,
                       JsonTokenKind::Atom, JsonTokenKind::Comma, JsonTokenKind::OpenArray,
                       JsonTokenKind::String, JsonTokenKind::CloseArray, JsonTokenKind::String}));
  EXPECT_EQ(written, (std::vector<std::string>{"{", "\"a\\\"b\"", ":", "tru", ",", "[", "\"open",
                                               "]", "\"x"}));
}

TEST(JsonText, DecodesAStringAsTheLoaderDoesOrKeepsItAsWritten) {
  struct Case {
    std::string_view written;
    std::string decoded;
  };
  const std::vector<Case> cases = {
      {"Fluid", "Fluid"},
      {R"(Fl\u00fcid)", "Fl\xC3\xBCid"},
      {R"(\"\\\/\b\f\n\r\t)", "\"\\/\b\f\n\r\t"},
      {R"(\ud83d\ude00)", "\xF0\x9F\x98\x80"},
      {R"(\u00)", R"(\u00)"},      // cut short while typing
      {R"(\ud83d)", R"(\ud83d)"},  // a high surrogate alone
      {R"(\ude00)", R"(\ude00)"},  // a low one alone
      {R"(a\q)", R"(a\q)"},        // no such escape
      {"a\\", "a\\"},              // an escape begun at the end
      {"\\n\xC3", "\\n\xC3"},      // with an escape, the rest must be valid UTF-8
      {"\xC3 x", "\xC3 x"},        // without one, the bytes as they are
  };
  for (const Case& c : cases) EXPECT_EQ(vorn::decodedJsonString(c.written), c.decoded) << c.written;
}

}  // namespace
