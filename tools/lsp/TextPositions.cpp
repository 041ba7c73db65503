#include "TextPositions.h"

#include <algorithm>

namespace cosim::lsp {

namespace {

// The length in bytes of the UTF-8 sequence that "lead" starts; 1 for a byte that starts
// none, so that binary text still advances.
std::size_t sequenceLength(unsigned char lead) {
  if (lead < 0xC0) return 1;
  if (lead < 0xE0) return 2;
  if (lead < 0xF0) return 3;
  if (lead < 0xF8) return 4;
  return 1;
}

}  // namespace

LineIndex::LineIndex(std::string_view text) : _text(text) {
  _lineStarts.push_back(0);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n') _lineStarts.push_back(i + 1);
  }
}

std::size_t LineIndex::offsetOf(TextPosition position) const {
  if (position.line >= _lineStarts.size()) return _text.size();
  std::size_t offset = _lineStarts[position.line];
  std::size_t lineEnd =
      position.line + 1 < _lineStarts.size() ? _lineStarts[position.line + 1] - 1 : _text.size();
  if (lineEnd > offset && _text[lineEnd - 1] == '\r') --lineEnd;
  std::size_t units = 0;
  while (offset < lineEnd && units < position.character) {
    const std::size_t length = sequenceLength(static_cast<unsigned char>(_text[offset]));
    units += length == 4 ? 2 : 1;
    offset = std::min(offset + length, lineEnd);
  }
  return offset;
}

TextPosition LineIndex::positionOf(std::size_t offset) const {
  offset = std::min(offset, _text.size());
  const auto after = std::upper_bound(_lineStarts.begin(), _lineStarts.end(), offset);
  const std::size_t line = static_cast<std::size_t>(after - _lineStarts.begin()) - 1;
  std::size_t units = 0;
  for (std::size_t i = _lineStarts[line]; i < offset;) {
    const std::size_t length = sequenceLength(static_cast<unsigned char>(_text[i]));
    units += length == 4 ? 2 : 1;
    i += length;
  }
  return {line, units};
}

void applyEdit(std::string& text, TextPosition start, TextPosition end,
               const std::string& replacement) {
  const LineIndex index(text);
  const std::size_t from = index.offsetOf(start);
  const std::size_t to = std::max(from, index.offsetOf(end));
  text.replace(from, to - from, replacement);
}

}  // namespace cosim::lsp
