#pragma once
// JSON text read as written, also while it does not parse (an editor's text in the middle of
// typing): its tokens one at a time, with their bytes, and the content of its strings. Under
// the source map's scan, the language server's cursor and the loader's search for a member.

#include <cstddef>
#include <string>
#include <string_view>

namespace vorn {

enum class JsonTokenKind : unsigned char {
  End,
  OpenObject,
  CloseObject,
  OpenArray,
  CloseArray,
  Colon,
  Comma,
  String,
  Atom
};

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

// The kind of token each byte starts: End stands for whitespace, Atom for any byte that is
// no whitespace, quote or structural character (and so goes on an atom).
struct JsonByteKinds {
  JsonTokenKind of[256] = {};
  constexpr JsonByteKinds() {
    for (JsonTokenKind& kind : of) kind = JsonTokenKind::Atom;
    for (const char c : {' ', '\t', '\n', '\r'})
      of[static_cast<unsigned char>(c)] = JsonTokenKind::End;
    const char bytes[] = {'{', '}', '[', ']', ':', ',', '"'};
    const JsonTokenKind kinds[] = {JsonTokenKind::OpenObject, JsonTokenKind::CloseObject,
                                   JsonTokenKind::OpenArray,  JsonTokenKind::CloseArray,
                                   JsonTokenKind::Colon,      JsonTokenKind::Comma,
                                   JsonTokenKind::String};
    for (std::size_t i = 0; i < sizeof bytes; ++i)
      of[static_cast<unsigned char>(bytes[i])] = kinds[i];
  }
  JsonTokenKind operator[](char c) const { return of[static_cast<unsigned char>(c)]; }
};
inline constexpr JsonByteKinds kJsonByteKinds;

}  // namespace detail

/// The token at byte "at" of "text" or after the whitespace there. A string runs to its closing
/// quote, or stops before a line break or at the end of the text; an atom (a number, a literal,
/// a mistyped word) runs to the next whitespace, quote or structural character. Inline: the
/// language server scans a document of megabytes from its start for every request.
inline JsonToken nextJsonToken(std::string_view text, std::size_t at) {
  using detail::kJsonByteKinds;
  while (at < text.size() && kJsonByteKinds[text[at]] == JsonTokenKind::End) ++at;
  if (at >= text.size()) return {JsonTokenKind::End, text.size(), text.size()};
  const JsonTokenKind kind = kJsonByteKinds[text[at]];
  if (kind == JsonTokenKind::String) {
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
  }
  if (kind != JsonTokenKind::Atom) return {kind, at, at + 1};
  std::size_t end = at + 1;
  while (end < text.size() && kJsonByteKinds[text[end]] == JsonTokenKind::Atom) ++end;
  return {JsonTokenKind::Atom, at, end};
}

/// A string's content as written, with its escapes decoded as the loader decodes them; as
/// written where an escape is malformed or incomplete (or, with an escape, the text is no
/// valid string content).
std::string decodedJsonString(std::string_view written);

}  // namespace vorn
