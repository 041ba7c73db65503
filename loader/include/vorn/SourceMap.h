#pragma once
// Where each member of a settings file was written: the place of its name and of its value,
// for tools that point at a setting in the user's file. Recorded only by the load entry
// point below; loadSettingsFile records nothing and stays as fast.

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "vorn/SettingsFile.h"

namespace vorn {

/// Bytes of the text (after a byte order mark) from "offset", "length" long.
struct SourceSpan {
  std::size_t offset = 0;
  std::size_t length = 0;
};

/// An object member or an array element. "name" is empty for the root object and for array
/// elements; "value" covers the whole value, an object from "{" to "}", a string with quotes.
struct SourceEntry {
  SourceSpan name;
  SourceSpan value;
};

/// Line and column from 1; the column counts characters, as an editor shows them.
struct SourcePosition {
  std::size_t line = 1;
  std::size_t column = 1;
};

class SourceMap {
 public:
  /// The file as named to the loader; "<stdin>" for standard input.
  const std::string& sourceName() const { return _sourceName; }
  /// The text as read, without a leading byte order mark.
  const std::string& text() const { return _text; }

  /// The entry of a tree key ("/Settings/EndTime"; "" for the root), or null when the file
  /// did not write it.
  const SourceEntry* find(std::string_view key) const;
  /// The entry of element "index" of the array at "key", or null.
  const SourceEntry* findElement(std::string_view key, std::size_t index) const;

  /// The line and column of byte "offset", in time independent of the length of its line.
  SourcePosition position(std::size_t offset) const;
  /// The byte where "position" lies: the inverse of position, kept within its line (the end
  /// of the line for a column past it; the end of the text for a line past it).
  std::size_t offsetOf(SourcePosition position) const;
  /// Line "line" (from 1) without its line break; empty past the end.
  std::string_view lineText(std::size_t line) const;

  /// Replaces the text and forgets every entry.
  void reset(std::string sourceName, std::string text);
  /// Records the entry of JSON pointer "pointer".
  void add(std::string pointer, SourceEntry entry);

 private:
  std::string _sourceName;
  std::string _text;
  std::vector<std::size_t> _lineStarts;
  /// The characters before each block of kBlockBytes bytes, so that a column is counted from
  /// the nearest block and not from the start of a line that may be the whole file.
  static constexpr std::size_t kBlockBytes = 256;
  std::vector<std::size_t> _charactersBeforeBlock;

  std::size_t charactersBefore(std::size_t offset) const;
  std::unordered_map<std::string, SourceEntry> _entries;
};

/// The JSON pointer of a tree key: names never hold "/", so only "~" is escaped ("~0").
std::string pointerOfKey(std::string_view key);

/// As loadSettingsFile, and fills "sourceMap" with the file's text and the place of every
/// member. The text is kept even when the load throws, so that the error can be shown in
/// its line.
void loadSettingsFileWithSourceMap(const std::string& path, SourceMap& sourceMap,
                                   std::size_t maxBytes = kDefaultMaxSettingsFileBytes);

/// As loadSettings, with the source map of "text".
void loadSettingsWithSourceMap(const std::string& text, const std::string& sourceName,
                               SourceMap& sourceMap,
                               std::size_t maxBytes = kDefaultMaxSettingsFileBytes);

}  // namespace vorn
