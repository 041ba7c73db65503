/*
 * Validates UTF-8 one sequence at a time and shortens long text for messages. isUtf8 advances by
 * the lengths that utf8SequenceLength returns, where 0 means malformed. shownText cuts the raw
 * text at character starts and escapes the pieces afterwards, so its limit counts bytes before
 * escaping.
 */
#include "Utf8Text.h"

#include <string>

#include "vorn/Database.h"

namespace vorn::settings {
namespace {

// Moves "at" back to the start of the UTF-8 sequence it falls in, so that a cut keeps whole
// characters.
std::size_t characterStart(std::string_view text, std::size_t at) {
  // Three steps back suffice, as a sequence has at most three continuation bytes.
  for (std::size_t back = 0; back < 3 && at > 0 && at < text.size(); ++back) {
    if ((static_cast<unsigned char>(text[at]) & 0xC0) != 0x80) break;
    --at;
  }
  return at;
}

}  // namespace

std::size_t utf8SequenceLength(std::string_view text, std::size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  std::size_t length = 0;
  unsigned int codePoint = 0;
  if (lead < 0x80) return 1;
  if ((lead & 0xE0) == 0xC0) {
    length = 2;
    codePoint = lead & 0x1Fu;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    codePoint = lead & 0x0Fu;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    codePoint = lead & 0x07u;
  } else {
    return 0;
  }
  // Must precede the loop, which reads up to byte at + length - 1.
  if (at + length > text.size()) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    const auto next = static_cast<unsigned char>(text[at + k]);
    if ((next & 0xC0) != 0x80) return 0;
    codePoint = (codePoint << 6) | (next & 0x3Fu);
  }
  // Indexed by length: the least code point that needs so many bytes. C1 BF decodes to 0x7F, below
  // 0x80, so it is refused.
  const unsigned int smallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (codePoint < smallest[length] || codePoint > 0x10FFFF ||
      (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
    return 0;
  }
  return length;
}

bool isUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = utf8SequenceLength(text, i);
    if (length == 0) return false;
    i += length;
  }
  return true;
}

}  // namespace vorn::settings

namespace vorn {

std::string escapedText(std::string_view text) { return Database::escaped(text); }

std::string shownText(std::string_view text, std::size_t maxBytes) {
  if (text.size() <= maxBytes) return escapedText(text);
  // With 150 ASCII bytes and maxBytes 60, the head ends at 40, the tail starts at 134 and 94 bytes
  // are left out.
  const std::size_t headEnd = settings::characterStart(text, maxBytes * 2 / 3);
  const std::size_t tailStart = settings::characterStart(text, text.size() - maxBytes * 4 / 15);
  return escapedText(text.substr(0, headEnd)) + "...(" + std::to_string(tailStart - headEnd) +
         " bytes left out)..." + escapedText(text.substr(tailStart));
}

}  // namespace vorn
