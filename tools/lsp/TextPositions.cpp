/*
 * Turns line and character positions into byte offsets and back, and applies edits given as
 * positions. DocumentLines leaves the counting to vorn::LineIndex and hands it the viewed text on
 * each lookup, so view and index must describe the same text. applyEdit keeps them in step by
 * changing the string first and then updating the lines.
 */
#include "lsp/TextPositions.h"

#include <algorithm>

namespace cosim::lsp {

namespace {

bool before(const TextPosition& a, const TextPosition& b) {
  return a.line < b.line || (a.line == b.line && a.character < b.character);
}

}  // namespace

// Ranges that merely meet count too: one ending at 2:5 touches one starting at 2:5.
bool touches(const TextRange& a, const TextRange& b) {
  return !before(a.end, b.start) && !before(b.end, a.start);
}

DocumentLines::DocumentLines(std::string_view text, std::size_t leadingUnits)
    : _text(text),
      _index(text, {/*firstNumber=*/0, /*everyLineBreak=*/true, /*utf16Units=*/true,
                    /*columnsNameCharacters=*/false, leadingUnits}) {}

std::size_t DocumentLines::offsetOf(TextPosition position) const {
  return _index.offsetOf(_text, {position.line, position.character});
}

TextPosition DocumentLines::positionOf(std::size_t offset) const {
  const vorn::LinePlace place = _index.placeOf(_text, offset);
  return {place.line, place.column};
}

std::size_t offsetOfPlace(std::string_view text, std::size_t line, std::size_t column) {
  // The loader's count, with a column standing before what it names, as a cursor does.
  vorn::LineCounting counting;
  counting.columnsNameCharacters = false;
  return vorn::LineIndex(text, counting).offsetOf(text, {line, column});
}

void DocumentLines::edit(std::string_view text, std::size_t from, std::size_t removed,
                         std::size_t inserted) {
  _text = text;
  _index.edit(text, from, removed, inserted);
}

void applyEdit(std::string& text, TextPosition start, TextPosition end,
               const std::string& replacement) {
  DocumentLines lines(text);
  applyEdit(text, lines, start, end, replacement);
}

void applyEdit(std::string& text, DocumentLines& lines, TextPosition start, TextPosition end,
               const std::string& replacement) {
  // Both offsets are taken before the replacement, while the lines still match the text.
  const std::size_t from = lines.offsetOf(start);
  // An end before the start removes nothing: offsets 10 and 4 become an insertion at 10.
  const std::size_t to = std::max(from, lines.offsetOf(end));
  text.replace(from, to - from, replacement);
  lines.edit(text, from, to - from, replacement.size());
}

}  // namespace cosim::lsp
