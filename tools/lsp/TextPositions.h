#pragma once
// Positions in a text document as the protocol counts them: lines from 0 and characters in
// UTF-16 code units, against the byte offsets that the loader's source map records.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace cosim::lsp {

struct TextPosition {
  std::size_t line = 0;
  std::size_t character = 0;
};

/// The line starts of one text, for converting many positions quickly.
class LineIndex {
 public:
  explicit LineIndex(std::string_view text);

  /// The byte offset of "position"; a position past a line's end or the text's end is
  /// clamped to it, as the protocol asks.
  std::size_t offsetOf(TextPosition position) const;
  TextPosition positionOf(std::size_t offset) const;

 private:
  std::string_view _text;
  std::vector<std::size_t> _lineStarts;
};

/// Replaces the text between "start" and "end" with "replacement" (an incremental change).
void applyEdit(std::string& text, TextPosition start, TextPosition end,
               const std::string& replacement);

}  // namespace cosim::lsp
