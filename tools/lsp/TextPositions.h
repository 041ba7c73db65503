#pragma once
// Positions in a text document as the protocol counts them: lines from 0 and characters in
// UTF-16 code units, against the byte offsets that the loader's source map records.

#include <cstddef>
#include <string>
#include <string_view>

#include "vorn/LineIndex.h"

namespace cosim::lsp {

struct TextPosition {
  std::size_t line = 0;
  std::size_t character = 0;
};

struct TextRange {
  TextPosition start;
  TextPosition end;
};

/// Whether "a" and "b" share a position, their ends included.
bool touches(const TextRange& a, const TextRange& b);

/// The lines of a text as the protocol counts them: from 0, ended by "\n", "\r\n" or a bare
/// "\r", their characters in UTF-16 units. The text must outlive it.
class DocumentLines {
 public:
  /// "leadingUnits" are characters before the text on its first line that the client counts
  /// and the text lacks: the byte order mark that the loader removes.
  explicit DocumentLines(std::string_view text, std::size_t leadingUnits = 0);

  /// The byte offset of "position"; a position past a line's end or the text's end is
  /// clamped to it, as the protocol asks.
  std::size_t offsetOf(TextPosition position) const;
  TextPosition positionOf(std::size_t offset) const;
  TextRange rangeOf(std::size_t from, std::size_t to) const {
    return {positionOf(from), positionOf(to)};
  }

  /// The lines of "text", which is the text before with "removed" bytes from byte "from" on
  /// replaced by "inserted" bytes: an incremental change, counted again only around it.
  void edit(std::string_view text, std::size_t from, std::size_t removed, std::size_t inserted);

 private:
  std::string_view _text;
  vorn::LineIndex _index;
};

/// The byte offset of a place as the loader gives it: "line" from 1 counting "\n" alone,
/// "column" from 1 counting characters; clamped to the text.
std::size_t offsetOfPlace(std::string_view text, std::size_t line, std::size_t column);

/// Replaces the text between "start" and "end" with "replacement" (an incremental change).
void applyEdit(std::string& text, TextPosition start, TextPosition end,
               const std::string& replacement);
/// The same, with "lines" counted on "text" as it is before the change, and updated to the
/// text after it.
void applyEdit(std::string& text, DocumentLines& lines, TextPosition start, TextPosition end,
               const std::string& replacement);

}  // namespace cosim::lsp
