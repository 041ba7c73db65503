#pragma once
// Lines and columns of a text against its byte offsets: the loader's messages and the source
// map count them one way, an editor's protocol another, and the rules that differ are the
// fields of LineCounting.

#include <cstddef>
#include <string_view>
#include <vector>

namespace vorn {

/// How a line index counts. The default is the loader's: lines and columns from 1, a line
/// ended by "\n" alone, a column counting characters.
struct LineCounting {
  /// The number of the first line and of the first column.
  std::size_t firstNumber = 1;
  /// "\r\n" and a bare "\r" end a line too.
  bool everyLineBreak = false;
  /// A column counts UTF-16 units (two for a character outside the basic plane), not characters.
  bool utf16Units = false;
  /// A column names the character that starts there, not the gap before it (an editor's
  /// cursor). The two differ only on a line that begins with stray UTF-8 continuation bytes:
  /// its first column is then its first character, not its first byte.
  bool columnsNameCharacters = true;
  /// Columns on the first line before the text that the text lacks (a byte order mark that the
  /// loader removed and an editor counts).
  std::size_t leadingColumns = 0;
};

struct LinePlace {
  std::size_t line = 0;
  std::size_t column = 0;
};

/// The line starts of a text and a running count of its columns, so that placing an offset
/// costs a short scan, whatever the length of its line (a minified file is one line). Holds
/// no text: each call is given the text the index was built on.
class LineIndex {
 public:
  explicit LineIndex(std::string_view text = {}, LineCounting counting = {});

  /// The line and column of byte "offset" (clamped to the text).
  LinePlace placeOf(std::string_view text, std::size_t offset) const;
  /// As placeOf, looking first near line "near" (from 0), which it sets to the offset's line:
  /// for places asked one after another, each near the last.
  LinePlace placeNear(std::string_view text, std::size_t offset, std::size_t& near) const;
  /// The byte at "place": the inverse of placeOf, kept within its line (the end of the line
  /// for a column past it, the end of the text for a line past it, the start for one before).
  std::size_t offsetOf(std::string_view text, LinePlace place) const;
  /// The first byte of line "line" and the byte after it that ends it, before its line break;
  /// both the end of the text for a line past it.
  std::size_t lineStart(std::string_view text, std::size_t line) const;
  std::size_t lineEnd(std::string_view text, std::size_t line) const;

  /// Makes this the index of "text": the text it was built on with the "removed" bytes from
  /// byte "from" on replaced by the "inserted" bytes now there, as an editor changes a
  /// document. The line breaks are looked for around the change only; the columns after it are
  /// counted again when first asked for, so that an index once edited serves one thread.
  void edit(std::string_view text, std::size_t from, std::size_t removed, std::size_t inserted);

 private:
  /// The place of byte "offset" (within the text) on line "line" (from 0), which holds it.
  LinePlace placeOnLine(std::string_view text, std::size_t offset, std::size_t line) const;
  /// The columns of the characters that begin before byte "offset".
  std::size_t columnsBefore(std::string_view text, std::size_t offset) const;
  /// Counts the checkpoints up to number "last" where they are not counted yet.
  void countCheckpoints(std::string_view text, std::size_t last) const;
  /// The number of the last checkpoint of a text of "size" bytes.
  static std::size_t lastCheckpoint(std::size_t size);

  LineCounting _counting;
  std::vector<std::size_t> _lineStarts;
  /// columnsBefore() of every kStride-th byte and of the end of the text; the first
  /// "_counted" of them are counted.
  mutable std::vector<std::size_t> _checkpoints;
  mutable std::size_t _counted = 0;
};

}  // namespace vorn
