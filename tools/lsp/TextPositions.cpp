#include "lsp/TextPositions.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace cosim::lsp {

namespace {

constexpr std::size_t kStride = 64;
// The high bit of each byte of a word: none is set in eight ASCII characters.
constexpr std::uint64_t kHighBits = 0x8080808080808080u;

// The UTF-16 units of the character that "byte" begins: none for a continuation byte, two
// for a character outside the basic plane.
std::size_t unitsOf(unsigned char byte) {
  if ((byte & 0xC0) == 0x80) return 0;
  return byte >= 0xF0 && byte < 0xF8 ? 2 : 1;
}

bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

bool before(const TextPosition& a, const TextPosition& b) {
  return a.line < b.line || (a.line == b.line && a.character < b.character);
}

}  // namespace

bool touches(const TextRange& a, const TextRange& b) {
  return !before(a.end, b.start) && !before(b.end, a.start);
}

LineIndex::LineIndex(std::string_view text, std::size_t leadingUnits)
    : _text(text), _leadingUnits(leadingUnits) {
  // Built on every change of a document of megabytes, on the thread that answers the
  // requests: the line breaks are searched for, and ASCII is counted eight bytes at a time.
  _lineStarts.push_back(0);
  for (std::size_t at = text.find('\n'); at != std::string_view::npos;
       at = text.find('\n', at + 1)) {
    _lineStarts.push_back(at + 1);
  }
  std::vector<std::size_t> bareReturns;
  for (std::size_t at = text.find('\r'); at != std::string_view::npos;
       at = text.find('\r', at + 1)) {
    if (at + 1 == text.size() || text[at + 1] != '\n') bareReturns.push_back(at + 1);
  }
  if (!bareReturns.empty()) {
    std::vector<std::size_t> merged(_lineStarts.size() + bareReturns.size());
    std::merge(_lineStarts.begin(), _lineStarts.end(), bareReturns.begin(), bareReturns.end(),
               merged.begin());
    _lineStarts = std::move(merged);
  }
  _unitCheckpoints.reserve(text.size() / kStride + 2);
  std::size_t units = 0;
  for (std::size_t chunk = 0; chunk < text.size(); chunk += kStride) {
    _unitCheckpoints.push_back(units);
    const std::size_t end = std::min(chunk + kStride, text.size());
    std::size_t i = chunk;
    for (std::uint64_t word = 0; i + sizeof word <= end; i += sizeof word) {
      std::memcpy(&word, text.data() + i, sizeof word);
      if ((word & kHighBits) != 0) break;
      units += sizeof word;
    }
    for (; i < end; ++i) units += unitsOf(static_cast<unsigned char>(text[i]));
  }
  _unitCheckpoints.push_back(units);
}

std::size_t LineIndex::unitsBefore(std::size_t offset) const {
  const std::size_t checkpoint = std::min(offset / kStride, _unitCheckpoints.size() - 1);
  std::size_t units = _unitCheckpoints[checkpoint];
  for (std::size_t i = checkpoint * kStride; i < offset && i < _text.size(); ++i) {
    units += unitsOf(static_cast<unsigned char>(_text[i]));
  }
  return units;
}

std::size_t LineIndex::offsetOf(TextPosition position) const {
  if (position.line >= _lineStarts.size()) return _text.size();
  std::size_t offset = _lineStarts[position.line];
  std::size_t lineEnd =
      position.line + 1 < _lineStarts.size() ? _lineStarts[position.line + 1] : _text.size();
  while (lineEnd > offset && (_text[lineEnd - 1] == '\n' || _text[lineEnd - 1] == '\r')) {
    --lineEnd;
  }
  std::size_t units = position.line == 0 ? _leadingUnits : 0;
  while (offset < lineEnd && units < position.character) {
    units += unitsOf(static_cast<unsigned char>(_text[offset]));
    ++offset;
    while (offset < lineEnd && isContinuation(static_cast<unsigned char>(_text[offset]))) {
      ++offset;
    }
  }
  return offset;
}

TextPosition LineIndex::positionOf(std::size_t offset) const {
  offset = std::min(offset, _text.size());
  const auto after = std::upper_bound(_lineStarts.begin(), _lineStarts.end(), offset);
  const std::size_t line = static_cast<std::size_t>(after - _lineStarts.begin()) - 1;
  const std::size_t units = unitsBefore(offset) - unitsBefore(_lineStarts[line]);
  return {line, units + (line == 0 ? _leadingUnits : 0)};
}

std::size_t offsetOfPlace(std::string_view text, std::size_t line, std::size_t column) {
  std::size_t offset = 0;
  for (std::size_t at = 1; at < line && offset < text.size(); ++at) {
    const std::size_t newline = text.find('\n', offset);
    if (newline == std::string_view::npos) return text.size();
    offset = newline + 1;
  }
  for (std::size_t at = 1; at < column && offset < text.size() && text[offset] != '\n'; ++at) {
    ++offset;
    while (offset < text.size() && isContinuation(static_cast<unsigned char>(text[offset]))) {
      ++offset;
    }
  }
  return offset;
}

void applyEdit(std::string& text, TextPosition start, TextPosition end,
               const std::string& replacement) {
  applyEdit(text, LineIndex(text), start, end, replacement);
}

void applyEdit(std::string& text, const LineIndex& lines, TextPosition start, TextPosition end,
               const std::string& replacement) {
  const std::size_t from = lines.offsetOf(start);
  const std::size_t to = std::max(from, lines.offsetOf(end));
  text.replace(from, to - from, replacement);
}

}  // namespace cosim::lsp
