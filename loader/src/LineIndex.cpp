#include "vorn/LineIndex.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace vorn {
namespace {

constexpr std::size_t kStride = 64;
// The high bit of each byte of a word: none is set in eight ASCII characters.
constexpr std::uint64_t kHighBits = 0x8080808080808080U;

bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The columns of the character that "byte" begins: none for a continuation byte; two UTF-16
// units for a character outside the basic plane.
std::size_t columnsOf(unsigned char byte, bool utf16Units) {
  if (isContinuation(byte)) return 0;
  return utf16Units && byte >= 0xF0 && byte < 0xF8 ? 2 : 1;
}

}  // namespace

LineIndex::LineIndex(std::string_view text, LineCounting counting) : _counting(counting) {
  // Built for every file that check reads and every document that an editor opens: the line
  // breaks are searched for, and ASCII is counted eight bytes at a time.
  _lineStarts.push_back(0);
  for (std::size_t at = text.find('\n'); at != std::string_view::npos;
       at = text.find('\n', at + 1)) {
    _lineStarts.push_back(at + 1);
  }
  if (counting.everyLineBreak) {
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
  }
  countCheckpoints(text, lastCheckpoint(text.size()));
}

std::size_t LineIndex::lastCheckpoint(std::size_t size) { return (size + kStride - 1) / kStride; }

void LineIndex::countCheckpoints(std::string_view text, std::size_t last) const {
  if (_checkpoints.size() < last + 1) _checkpoints.resize(last + 1);
  if (_counted == 0) {
    _checkpoints[0] = 0;
    _counted = 1;
  }
  for (; _counted <= last; ++_counted) {
    std::size_t i = (_counted - 1) * kStride;
    const std::size_t end = std::min(i + kStride, text.size());
    std::size_t columns = _checkpoints[_counted - 1];
    for (std::uint64_t word = 0; i + sizeof word <= end; i += sizeof word) {
      std::memcpy(&word, text.data() + i, sizeof word);
      if ((word & kHighBits) != 0) break;
      columns += sizeof word;
    }
    for (; i < end; ++i)
      columns += columnsOf(static_cast<unsigned char>(text[i]), _counting.utf16Units);
    _checkpoints[_counted] = columns;
  }
}

std::size_t LineIndex::columnsBefore(std::string_view text, std::size_t offset) const {
  const std::size_t checkpoint = std::min(offset / kStride, lastCheckpoint(text.size()));
  countCheckpoints(text, checkpoint);
  std::size_t columns = _checkpoints[checkpoint];
  for (std::size_t i = checkpoint * kStride; i < offset && i < text.size(); ++i) {
    columns += columnsOf(static_cast<unsigned char>(text[i]), _counting.utf16Units);
  }
  return columns;
}

void LineIndex::edit(std::string_view text, std::size_t from, std::size_t removed,
                     std::size_t inserted) {
  // The line starts that a break at "from - 1" to the end of the removed bytes made (a bare
  // "\r" before the change may be one no more) go; those after shift; the breaks around the
  // change are looked for again.
  const auto firstChanged = std::lower_bound(_lineStarts.begin() + 1, _lineStarts.end(), from);
  const auto firstKept = std::upper_bound(firstChanged, _lineStarts.end(), from + removed + 1);
  for (auto at = firstKept; at != _lineStarts.end(); ++at) *at = *at - removed + inserted;
  std::vector<std::size_t> found;
  const std::size_t end = std::min(from + inserted + 1, text.size());
  for (std::size_t at = from > 0 ? from - 1 : 0; at < end; ++at) {
    const bool bareReturn = _counting.everyLineBreak && text[at] == '\r' &&
                            (at + 1 == text.size() || text[at + 1] != '\n');
    if (text[at] == '\n' || bareReturn) found.push_back(at + 1);
  }
  const auto place = _lineStarts.erase(firstChanged, firstKept);
  _lineStarts.insert(place, found.begin(), found.end());
  _counted = std::min(_counted, from / kStride + 1);
  _checkpoints.resize(lastCheckpoint(text.size()) + 1);
}

std::size_t LineIndex::lineStart(std::string_view text, std::size_t line) const {
  return line < _lineStarts.size() ? _lineStarts[line] : text.size();
}

std::size_t LineIndex::lineEnd(std::string_view text, std::size_t line) const {
  if (line + 1 >= _lineStarts.size()) return text.size();
  std::size_t end = _lineStarts[line + 1] - 1;  // its "\n" or bare "\r"
  if (_counting.everyLineBreak && text[end] == '\n' && end > _lineStarts[line] &&
      text[end - 1] == '\r') {
    --end;
  }
  return end;
}

LinePlace LineIndex::placeOf(std::string_view text, std::size_t offset) const {
  offset = std::min(offset, text.size());
  const auto after = std::upper_bound(_lineStarts.begin(), _lineStarts.end(), offset);
  return placeOnLine(text, offset, static_cast<std::size_t>(after - _lineStarts.begin()) - 1);
}

LinePlace LineIndex::placeNear(std::string_view text, std::size_t offset, std::size_t& near) const {
  offset = std::min(offset, text.size());
  // Steps of growing length from the line "near" to two line starts around the offset, then a
  // binary search between them.
  std::size_t low = std::min(near, _lineStarts.size() - 1);
  std::size_t high = low + 1;
  if (_lineStarts[low] <= offset) {
    for (std::size_t step = 1; high < _lineStarts.size() && _lineStarts[high] <= offset;
         step *= 2) {
      low = high;
      high = std::min(high + step, _lineStarts.size());
    }
  } else {
    for (std::size_t step = 1; _lineStarts[low] > offset; step *= 2) {
      high = low;
      low = low > step ? low - step : 0;
    }
  }
  const auto after =
      std::upper_bound(_lineStarts.begin() + static_cast<std::ptrdiff_t>(low),
                       _lineStarts.begin() + static_cast<std::ptrdiff_t>(high), offset);
  near = static_cast<std::size_t>(after - _lineStarts.begin()) - 1;
  return placeOnLine(text, offset, near);
}

LinePlace LineIndex::placeOnLine(std::string_view text, std::size_t offset,
                                 std::size_t line) const {
  const std::size_t start = _lineStarts[line];
  // A place near its line's start (a name in an indented file) is counted from there; one far
  // along a long line from the checkpoints.
  std::size_t columns = 0;
  if (offset - start <= kStride) {
    for (std::size_t i = start; i < offset; ++i) {
      columns += columnsOf(static_cast<unsigned char>(text[i]), _counting.utf16Units);
    }
  } else {
    columns = columnsBefore(text, offset) - columnsBefore(text, start);
  }
  return {line + _counting.firstNumber,
          columns + (line == 0 ? _counting.leadingColumns : 0) + _counting.firstNumber};
}

std::size_t LineIndex::offsetOf(std::string_view text, LinePlace place) const {
  if (place.line < _counting.firstNumber) return 0;
  const std::size_t line = place.line - _counting.firstNumber;
  if (line >= _lineStarts.size()) return text.size();
  const std::size_t start = _lineStarts[line];
  const std::size_t end = lineEnd(text, line);
  // The columns before the place on its line, and from the start of the text.
  std::size_t wanted =
      place.column > _counting.firstNumber ? place.column - _counting.firstNumber : 0;
  const std::size_t leading = line == 0 ? _counting.leadingColumns : 0;
  wanted = wanted > leading ? wanted - leading : 0;
  const std::size_t target = columnsBefore(text, start) + wanted;
  // From the last checkpoint on the line that lies before the place, one character at a time;
  // one past the line's end means the place is too.
  std::size_t at = start;
  std::size_t columns = target - wanted;
  const std::size_t lastOnLine = std::min(end / kStride, lastCheckpoint(text.size()));
  countCheckpoints(text, lastOnLine);
  const auto checkpoint =
      std::lower_bound(_checkpoints.begin(),
                       _checkpoints.begin() + static_cast<std::ptrdiff_t>(lastOnLine + 1), target);
  if (checkpoint != _checkpoints.begin()) {
    const std::size_t from =
        static_cast<std::size_t>(checkpoint - _checkpoints.begin() - 1) * kStride;
    if (from > start) {
      at = std::min(from, end);
      columns = _checkpoints[from / kStride];
    }
  }
  while (at < end && columns < target) {
    columns += columnsOf(static_cast<unsigned char>(text[at]), _counting.utf16Units);
    ++at;
    while (at < end && isContinuation(static_cast<unsigned char>(text[at]))) ++at;
  }
  if (_counting.columnsNameCharacters) {
    while (at < end && isContinuation(static_cast<unsigned char>(text[at]))) ++at;
  }
  return at;
}

}  // namespace vorn
