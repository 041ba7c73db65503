#pragma once
// JSON text read as written, also while it does not parse (an editor's text in the middle of
// typing): its tokens one at a time, with their bytes, and the content of its strings. Under
// the source map's scan, the language server's cursor and the loader's search for a member.

#include <cstddef>
#include <string>
#include <string_view>

namespace vorn {

enum class JsonTokenKind { End, OpenObject, CloseObject, OpenArray, CloseArray, Colon, Comma, String, Atom };

struct JsonToken {
  JsonTokenKind kind = JsonTokenKind::End;
  /// Its first byte and the byte after its last; both the end of the text for End.
  std::size_t start = 0;
  std::size_t end = 0;
  /// A string whose closing quote was found, not a line break or the end of the text first.
  bool closed = true;

  /// A string's content as written: the bytes after its opening quote, up to its closing one.
  std::string_view content(std::string_view text) const {
    return text.substr(start + 1, (closed ? end - 1 : end) - start - 1);
  }
};

namespace detail {

// What each byte is to the tokenizer: whitespace, another byte that ends an atom (a quote, a
// structural character), or neither.
enum JsonByteClass : unsigned char { kOtherByte = 0, kEndsAtom = 1, kWhitespaceByte = 3 };

struct JsonByteClasses {
  unsigned char of[256] = {};
  constexpr JsonByteClasses() {
    for (const char c : {' ', '\t', '\n', '\r'}) of[static_cast<unsigned char>(c)] = kWhitespaceByte;
    for (const char c : {',', ':', '{', '}', '[', ']', '"'}) of[static_cast<unsigned char>(c)] = kEndsAtom;
  }
  unsigned char operator[](char c) const { return of[static_cast<unsigned char>(c)]; }
};
inline constexpr JsonByteClasses kJsonByteClasses;

}  // namespace detail

/// The token at byte "at" of "text" or after the whitespace there. A string runs to its closing
/// quote, or stops before a line break or at the end of the text; an atom (a number, a literal,
/// a mistyped word) runs to the next whitespace, quote or structural character. Inline: the
/// language server scans a document of megabytes from its start for every request.
inline JsonToken nextJsonToken(std::string_view text, std::size_t at) {
  using detail::kJsonByteClasses;
  while (at < text.size() && kJsonByteClasses[text[at]] == detail::kWhitespaceByte) ++at;
  if (at >= text.size()) return {JsonTokenKind::End, text.size(), text.size()};
  switch (text[at]) {
    case '{':
      return {JsonTokenKind::OpenObject, at, at + 1};
    case '}':
      return {JsonTokenKind::CloseObject, at, at + 1};
    case '[':
      return {JsonTokenKind::OpenArray, at, at + 1};
    case ']':
      return {JsonTokenKind::CloseArray, at, at + 1};
    case ':':
      return {JsonTokenKind::Colon, at, at + 1};
    case ',':
      return {JsonTokenKind::Comma, at, at + 1};
    case '"':
      for (std::size_t i = at + 1; i < text.size(); ++i) {
        if (text[i] == '\\') {
          ++i;
        } else if (text[i] == '"') {
          return {JsonTokenKind::String, at, i + 1};
        } else if (text[i] == '\n') {
          return {JsonTokenKind::String, at, i, false};
        }
      }
      return {JsonTokenKind::String, at, text.size(), false};
    default: {
      std::size_t end = at + 1;
      while (end < text.size() && kJsonByteClasses[text[end]] == detail::kOtherByte) ++end;
      return {JsonTokenKind::Atom, at, end};
    }
  }
}

/// A string's content as written, with its escapes decoded as the loader decodes them; as
/// written where an escape is malformed or incomplete (or, with an escape, the text is no
/// valid string content).
std::string decodedJsonString(std::string_view written);

}  // namespace vorn
