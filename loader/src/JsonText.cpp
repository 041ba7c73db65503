/*
 * Turns the content of a JSON string, as written between its quotes, into the text it stands for.
 * Content without a backslash is returned as it is; the rest goes through one strict pass that
 * copies UTF-8 sequences and resolves escapes. That pass either yields the whole text or nothing,
 * and in the second case the caller gets the written form back.
 */
#include "vorn/JsonText.h"

#include <optional>
#include <utility>

#include "Utf8Text.h"

namespace vorn {
namespace {

// Expects a code of at most 0x10FFFF, which four hex digits or a surrogate pair cannot exceed. For
// example, 0xE9 takes the two-byte branch and becomes C3 A9.
void appendUtf8(std::string& out, unsigned long code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// The four hex digits at "at", if they are.
std::optional<unsigned long> hex4(std::string_view text, std::size_t at) {
  if (at + 4 > text.size()) return std::nullopt;
  unsigned long code = 0;
  for (std::size_t i = at; i < at + 4; ++i) {
    const char c = text[i];
    // Setting bit 0x20 folds "A" to "F" onto "a" to "f". Digits are tested on the unfolded
    // character, since folding would turn the control byte 0x10 into "0".
    const char lower = static_cast<char>(c | 0x20);
    if (c >= '0' && c <= '9') {
      code = code * 16 + static_cast<unsigned long>(c - '0');
    } else if (lower >= 'a' && lower <= 'f') {
      code = code * 16 + static_cast<unsigned long>(lower - 'a' + 10);
    } else {
      return std::nullopt;
    }
  }
  return code;
}

// The content decoded, or nothing where it is no valid string content.
std::optional<std::string> decoded(std::string_view written) {
  std::string out;
  out.reserve(written.size());
  for (std::size_t i = 0; i < written.size();) {
    const auto c = static_cast<unsigned char>(written[i]);
    if (c < 0x20 || c == '"') return std::nullopt;
    if (c != '\\') {
      const std::size_t length = settings::utf8SequenceLength(written, i);
      if (length == 0) return std::nullopt;
      out.append(written.substr(i, length));
      i += length;
      continue;
    }
    if (i + 1 >= written.size()) return std::nullopt;
    const char escaped = written[i + 1];
    i += 2;
    switch (escaped) {
      case '"':
      case '\\':
      case '/':
        out += escaped;
        break;
      case 'b':
        out += '\b';
        break;
      case 'f':
        out += '\f';
        break;
      case 'n':
        out += '\n';
        break;
      case 'r':
        out += '\r';
        break;
      case 't':
        out += '\t';
        break;
      case 'u': {
        std::optional<unsigned long> code = hex4(written, i);
        // A low surrogate that comes first has no high one to complete it.
        if (!code || (*code >= 0xDC00 && *code < 0xE000)) return std::nullopt;
        i += 4;
        if (*code >= 0xD800 && *code < 0xDC00) {
          // A high surrogate stands only before a low one.
          const std::optional<unsigned long> low =
              written.substr(i, 2) == "\\u" ? hex4(written, i + 2) : std::nullopt;
          if (!low || *low < 0xDC00 || *low >= 0xE000) return std::nullopt;
          i += 6;
          // Each half carries ten bits: D83D and DE00 give 0x10000 + (0x3D << 10) + 0x200 =
          // 0x1F600.
          code = 0x10000 + ((*code - 0xD800) << 10) + (*low - 0xDC00);
        }
        appendUtf8(out, *code);
        break;
      }
      default:
        return std::nullopt;
    }
  }
  return out;
}

}  // namespace

std::string decodedJsonString(std::string_view written) {
  // Content without a backslash is not checked at all, so a raw control character or invalid UTF-8
  // passes through unchanged.
  if (written.find('\\') == std::string_view::npos) return std::string(written);
  std::optional<std::string> content = decoded(written);
  return content ? std::move(*content) : std::string(written);
}

}  // namespace vorn
