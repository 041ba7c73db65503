#include "MessageText.h"

namespace vorn::kernel {

namespace {

// The note is short next to what it replaces: cutting anything shorter would not pay.
constexpr std::size_t kCutAbove = 2 * kKeptEachSide + 32;

bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The length of the well-formed UTF-8 character at "text[at]", or 0 for a byte that starts
// none: overlong forms, surrogates and code points above U+10FFFF are not well formed.
std::size_t characterLength(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return 1;
  std::size_t length;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (at + length > text.size()) return 0;
  if (byte(1) < low || byte(1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if (!isContinuation(byte(i))) return 0;
  }
  return length;
}

}  // namespace

std::string joinCut(std::string_view head, std::size_t cutLength, std::string_view tail) {
  std::string text(head);
  text += " [... ";
  text += std::to_string(cutLength);
  text += " bytes cut ...] ";
  text += tail;
  return text;
}

std::string cutText(std::string_view text) {
  if (text.size() <= kCutAbove) return std::string(text);
  // Cut between characters, so that what is kept stays readable.
  std::size_t headEnd = kKeptEachSide;
  while (headEnd > 0 && isContinuation(static_cast<unsigned char>(text[headEnd]))) --headEnd;
  std::size_t tailBegin = text.size() - kKeptEachSide;
  while (tailBegin < text.size() && isContinuation(static_cast<unsigned char>(text[tailBegin])))
    ++tailBegin;
  return joinCut(text.substr(0, headEnd), tailBegin - headEnd, text.substr(tailBegin));
}

std::string escapedText(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string escaped;
  escaped.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const auto byte = static_cast<unsigned char>(text[at]);
    const std::size_t length = characterLength(text, at);
    // C1 controls (U+0080 to U+009F) are well formed, but a terminal may act on them too.
    const bool control =
        (byte < 0x20 && byte != '\t') || byte == 0x7F ||
        (byte == 0xC2 && length == 2 && static_cast<unsigned char>(text[at + 1]) < 0xA0);
    if (byte == '\n' || byte == '\r') {
      escaped += byte == '\n' ? "\\n" : "\\r";
      ++at;
    } else if (length == 0 || control) {
      escaped += "\\x";
      escaped += kHex[byte >> 4];
      escaped += kHex[byte & 0xF];
      ++at;
    } else {
      escaped.append(text, at, length);
      at += length;
    }
  }
  return escaped;
}

}  // namespace vorn::kernel
