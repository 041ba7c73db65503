/*
 * Lays JSON text out afresh in one pass: tokens are pulled in order through a single cursor, and a
 * recursive descent returns each value as finished text for its parent to join. Strings and atoms
 * are copied byte for byte, so only the whitespace between tokens changes. Text that breaks the
 * expected token order throws std::invalid_argument, and no partial result is returned.
 */
#include "vorn/SettingsLayout.h"

#include <stdexcept>
#include <vector>

#include "vorn/JsonText.h"

namespace vorn {
namespace {

class Layout {
 public:
  Layout(std::string_view text, std::string lineEnd) : _text(text), _lineEnd(std::move(lineEnd)) {}

  std::string document() {
    std::string out = value(next(), 0);
    // Only the end may follow the first value: "{} {}" is refused here.
    if (next().kind != JsonTokenKind::End) refuse();
    return out + _lineEnd;
  }

 private:
  [[noreturn]] static void refuse() {
    throw std::invalid_argument("formatSettingsText: the text is not one JSON value");
  }

  JsonToken next() {
    const JsonToken token = nextJsonToken(_text, _at);
    _at = token.end;
    return token;
  }

  // The token's source bytes, quotes and escapes included: 1.50 stays 1.50.
  std::string written(const JsonToken& token) const {
    if (token.kind == JsonTokenKind::String && !token.closed) refuse();
    return std::string(_text.substr(token.start, token.end - token.start));
  }

  std::string indent(std::size_t depth) const { return std::string(2 * depth, ' '); }

  // The value that starts with "first", at nesting "depth".
  std::string value(const JsonToken& first, std::size_t depth) {
    switch (first.kind) {
      case JsonTokenKind::OpenObject:
        return object(depth);
      case JsonTokenKind::OpenArray:
        return array(depth);
      case JsonTokenKind::String:
      case JsonTokenKind::Atom:
        return written(first);
      default:
        refuse();
    }
  }

  std::string object(std::size_t depth) {
    JsonToken token = next();
    if (token.kind == JsonTokenKind::CloseObject) return "{}";
    std::string out = "{";
    for (;;) {
      // Also refuses a trailing comma: in {"a":1,} the token after the comma is the closing brace.
      if (token.kind != JsonTokenKind::String) refuse();
      out += _lineEnd + indent(depth + 1) + written(token) + ": ";
      if (next().kind != JsonTokenKind::Colon) refuse();
      out += value(next(), depth + 1);
      token = next();
      if (token.kind == JsonTokenKind::CloseObject) break;
      if (token.kind != JsonTokenKind::Comma) refuse();
      out += ",";
      token = next();
    }
    return out + _lineEnd + indent(depth) + "}";
  }

  // Values on one line, as a settings file's lists are; a list that holds an object or a list
  // has an element a line.
  std::string array(std::size_t depth) {
    JsonToken token = next();
    if (token.kind == JsonTokenKind::CloseArray) return "[]";
    std::vector<std::string> elements;
    bool nested = false;
    for (;;) {
      // Whether to break lines is known only after the last element, so the elements are collected
      // first. Depth + 1 is right either way, as only objects and lists use it, and they set
      // "nested".
      nested = nested || token.kind == JsonTokenKind::OpenObject ||
               token.kind == JsonTokenKind::OpenArray;
      elements.push_back(value(token, depth + 1));
      token = next();
      if (token.kind == JsonTokenKind::CloseArray) break;
      if (token.kind != JsonTokenKind::Comma) refuse();
      token = next();
    }
    std::string out = "[";
    for (std::size_t i = 0; i < elements.size(); ++i) {
      if (i > 0) out += nested ? "," : ", ";
      if (nested) out += _lineEnd + indent(depth + 1);
      out += elements[i];
    }
    return out + (nested ? _lineEnd + indent(depth) : "") + "]";
  }

  std::string_view _text;
  std::string _lineEnd;
  std::size_t _at = 0;
};

}  // namespace

std::string formatSettingsText(std::string_view text) {
  // The first line break decides for the whole result; text without one gets "\n".
  const std::size_t firstLineEnd = text.find('\n');
  const bool crlf =
      firstLineEnd != std::string_view::npos && firstLineEnd > 0 && text[firstLineEnd - 1] == '\r';
  return Layout(text, crlf ? "\r\n" : "\n").document();
}

}  // namespace vorn
