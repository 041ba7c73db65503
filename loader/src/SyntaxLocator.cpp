// A refused file read again with the nlohmann SAX parser, whose words the rarer syntax errors
// keep; simdjson stops at a fault without them, and the tree reader's handler builds a tree.

#include "SyntaxLocator.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <utility>
#include <vector>

#include "TextPlaces.h"
#include "TrackingIterator.h"
#include "vorn/JsonText.h"
#include "vorn/SettingsFile.h"

namespace vorn::settings {
namespace {

// The indentation of the line that starts at "lineStart", in bytes.
std::size_t indentationOf(std::string_view text, std::size_t lineStart) {
  std::size_t end = lineStart;
  while (end < text.size() && (text[end] == ' ' || text[end] == '\t')) ++end;
  return end - lineStart;
}

// Follows the document's structure to name the place of a syntax error; builds nothing.
class PlaceTracker : public nlohmann::json_sax<nlohmann::json> {
 public:
  struct Frame {
    bool isArray = false;
    std::size_t offset = 0;     // of its "{" or "["
    std::size_t lineStart = 0;  // of the line it opens on, and that line's indentation
    std::size_t indentation = 0;
    bool hasKey = false;
    bool awaitingValue = false;
    std::size_t index = 0;
    std::string key;
  };

  // The first object or array closed on a line indented less than the line it opens on: in a
  // file indented by its structure, the one whose own closing bracket is missing, so that
  // each bracket after it closes the object or array around the one it was written for.
  struct Misaligned {
    Frame frame;
    std::size_t depth;  // the count of objects and arrays open when it closed
    std::string pointer;
    std::size_t closer;  // the offset of the bracket that closed it
  };

  explicit PlaceTracker(std::string_view text) : _text(text) {}

  void parse() {
    const TrackingIterator first(_text.data(), &_lastRead);
    const TrackingIterator last(_text.data() + _text.size(), &_lastRead);
    nlohmann::json::sax_parse(first, last, this);
  }

  bool null() override { return value(); }
  bool boolean(bool) override { return value(); }
  bool number_integer(number_integer_t) override { return value(); }
  bool number_unsigned(number_unsigned_t) override { return value(); }
  bool number_float(number_float_t, const string_t&) override { return value(); }
  bool string(string_t&) override { return value(); }
  bool binary(binary_t&) override { return value(); }
  bool start_object(std::size_t) override { return open(false); }
  bool key(string_t& name) override {
    Frame& frame = _frames.back();
    frame.hasKey = true;
    frame.awaitingValue = true;
    frame.key = name;
    return true;
  }
  bool end_object() override { return close(); }
  bool start_array(std::size_t) override { return open(true); }
  bool end_array() override { return close(); }
  bool parse_error(std::size_t position, const std::string&,
                   const nlohmann::detail::exception& error) override {
    _failed = true;
    _position = position;
    _message = error.what();
    return false;
  }

  bool failed() const { return _failed; }
  std::size_t position() const { return _position; }
  const std::vector<Frame>& frames() const { return _frames; }
  const std::optional<Misaligned>& misaligned() const { return _misaligned; }

  // nlohmann's text reads "[json.exception.parse_error.101] parse error at line 1, column 2:
  // <reason>"; the place is ours to give, the reason is kept.
  std::string reason() const {
    const std::size_t colon = _message.find(": ");
    return colon == std::string::npos ? _message : _message.substr(colon + 2);
  }

  // The pointer of the value being read in the first "depth" frames: an array's next
  // element, an object's last member.
  std::string pointer(std::size_t depth) const {
    std::string pointer;
    for (std::size_t i = 0; i < depth; ++i) {
      const Frame& frame = _frames[i];
      if (frame.isArray) {
        pointer += "/" + std::to_string(frame.index);
      } else if (frame.hasKey) {
        pointer += "/" + jsonPointerToken(frame.key);
      }
    }
    return pointer;
  }
  std::string pointer() const { return pointer(_frames.size()); }
  // The innermost object or array itself.
  std::string containerPointer() const {
    return _frames.empty() ? std::string() : pointer(_frames.size() - 1);
  }
  // The element before the next one of the innermost array.
  std::string previousElementPointer() const {
    return containerPointer() + "/" + std::to_string(_frames.back().index - 1);
  }

 private:
  bool open(bool isArray) {
    Frame frame;
    frame.isArray = isArray;
    frame.offset = static_cast<std::size_t>(_lastRead - _text.data());
    followLine(frame.offset);
    frame.lineStart = _lineStart;
    frame.indentation = lineIndentation();
    _frames.push_back(std::move(frame));
    return true;
  }
  bool value() {
    if (_frames.empty()) return true;
    Frame& frame = _frames.back();
    if (frame.isArray) ++frame.index;
    frame.awaitingValue = false;
    return true;
  }
  bool close() {
    noteAlignment();
    _frames.pop_back();
    return value();
  }
  // A bracket that opens its own line lines up with the line its object or array opens on,
  // or is indented less. One of an outer level that lines up again shows that the misaligned
  // one before it was no missing bracket but a file indented otherwise.
  void noteAlignment() {
    const Frame& frame = _frames.back();
    const std::size_t closer = static_cast<std::size_t>(_lastRead - _text.data());
    followLine(closer);
    const bool ownLine = _lineStart > frame.lineStart && _lineStart + lineIndentation() == closer;
    if (!ownLine) return;
    const bool dedented = lineIndentation() < frame.indentation;
    if (!_misaligned && dedented) {
      _misaligned = Misaligned{frame, _frames.size(), containerPointer(), closer};
    } else if (_misaligned && !dedented && _frames.size() < _misaligned->depth) {
      _misaligned.reset();
    }
  }
  // The line of the byte at "offset", followed forward as the parse goes, so that each byte
  // of the text is looked at once more at most.
  void followLine(std::size_t offset) {
    for (; _followed < offset; ++_followed) {
      if (_text[_followed] == '\n') {
        _lineStart = _followed + 1;
        _indentation.reset();
      }
    }
  }
  std::size_t lineIndentation() {
    if (!_indentation) _indentation = indentationOf(_text, _lineStart);
    return *_indentation;
  }

  std::string_view _text;
  const char* _lastRead = nullptr;
  std::vector<Frame> _frames;
  std::optional<Misaligned> _misaligned;
  std::size_t _followed = 0;
  std::size_t _lineStart = 0;
  std::optional<std::size_t> _indentation;
  bool _failed = false;
  std::size_t _position = 0;
  std::string _message;
};

bool isWordCharacter(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '+' ||
         c == '-' || c == '.';
}

// The parser stops at the last byte that it read. An unexpected token, a bad literal and an
// unclosed string are placed where they begin; a bad byte inside a token stays where it is.
std::size_t placeOfError(std::string_view text, std::size_t offset, const std::string& reason) {
  const bool lexerError = reason.find("; last read: ") != std::string::npos;
  if (reason.find("missing closing quote") != std::string::npos) return openingQuote(text, offset);
  if (reason.find("invalid literal") != std::string::npos) {
    while (offset > 0 && text[offset - 1] >= 'a' && text[offset - 1] <= 'z') --offset;
    return offset;
  }
  if (lexerError || offset >= text.size()) return offset;
  if (text[offset] == '"') return openingQuote(text, offset);
  if (isWordCharacter(text[offset])) {
    while (offset > 0 && isWordCharacter(text[offset - 1])) --offset;
  }
  return offset;
}

// Where the text before "offset" ends, whitespace left out: one past its last other byte.
std::size_t endBefore(std::string_view text, std::size_t offset) {
  while (offset > 0 && isJsonWhitespace(text[offset - 1])) --offset;
  return offset;
}

std::string closerOf(const PlaceTracker::Frame& frame) { return frame.isArray ? "\"]\"" : "\"}\""; }

std::string unclosed(std::string_view text, const PlaceTracker::Frame& frame,
                     const std::string& where) {
  return std::string(frame.isArray ? "the array" : "the object") + " that begins at " +
         placeText(text, frame.offset) + " is not closed: " + closerOf(frame) + " is missing " +
         where;
}

// Where the members of a misaligned object or array end: before the first line after its
// opening one that is indented no deeper than that, or else before its closing bracket.
std::size_t endOfMembers(std::string_view text, const PlaceTracker::Misaligned& misaligned) {
  const std::size_t indentation = misaligned.frame.indentation;
  std::size_t line = text.find('\n', misaligned.frame.offset);
  while (line != std::string_view::npos && ++line < misaligned.closer) {
    const std::size_t first = line + indentationOf(text, line);
    const bool blank = first < text.size() && (text[first] == '\n' || text[first] == '\r');
    if (!blank && first - line <= indentation) return endBefore(text, line);
    line = text.find('\n', line);
  }
  return endBefore(text, misaligned.closer);
}

bool startsValue(char c) {
  return c == '"' || c == '{' || c == '[' || c == '-' || (c >= '0' && c <= '9') || c == 't' ||
         c == 'f' || c == 'n';
}

// The mistakes that people make most, in their words and at their place: a comment, a string
// or an object left open, a comma too many or too few. Others keep the parser's words, at the
// token where it stopped.
Refusal describe(std::string_view text, const PlaceTracker& tracker, std::size_t offset) {
  const std::string reason = tracker.reason();
  const std::size_t at = placeOfError(text, offset, reason);
  const char c = at < text.size() ? text[at] : '\0';
  const auto& frames = tracker.frames();
  if (c == '/' && at + 1 < text.size() && (text[at + 1] == '/' || text[at + 1] == '*')) {
    const bool inMember = !frames.empty() && frames.back().awaitingValue;
    return Refusal(at, inMember ? tracker.pointer() : tracker.containerPointer(),
                   "JSON has no comments; write a \"$comment\" member instead");
  }
  // A string cannot hold a line break: one that meets it was left open.
  const bool lineBreak = reason.find("control character U+000A") != std::string::npos ||
                         reason.find("control character U+000D") != std::string::npos;
  if (lineBreak || reason.find("missing closing quote") != std::string::npos) {
    return Refusal(offset, tracker.pointer(),
                   "the string that begins at " + placeText(text, openingQuote(text, offset)) +
                       " is not closed: its quote is missing before the end of the " +
                       (lineBreak ? "line" : "text"));
  }
  if (frames.empty()) return Refusal(at, tracker.pointer(), reason);
  const PlaceTracker::Frame& frame = frames.back();
  const std::size_t before = endBefore(text, at);
  const char previous = before > 0 ? text[before - 1] : '\0';
  if (at >= text.size()) {
    if (const auto& misaligned = tracker.misaligned()) {
      return Refusal(endOfMembers(text, *misaligned), misaligned->pointer,
                     unclosed(text, misaligned->frame, "here, judging by the indentation"));
    }
    return Refusal(before, tracker.containerPointer(),
                   unclosed(text, frame, "at the end of the text"));
  }
  if (c == '}' || c == ']') {
    if ((c == ']') != frame.isArray) {
      return Refusal(at, tracker.containerPointer(),
                     unclosed(text, frame, "before \"" + std::string(1, c) + "\""));
    }
    if (previous == ',') {
      return Refusal(before - 1, tracker.containerPointer(),
                     "a comma before \"" + std::string(1, c) + "\": remove it");
    }
  }
  // A member's name that no colon follows: its value left out, or only the colon.
  if (!frame.isArray && frame.awaitingValue && previous == '"' &&
      reason.find("object separator") != std::string::npos) {
    const std::string name = "\"" + frame.key + "\"";
    if (startsValue(c)) {
      return Refusal(before, tracker.pointer(),
                     "a colon is missing after " + name + ": add \":\" before its value");
    }
    return Refusal(before, tracker.pointer(),
                   "the member " + name + " has no value: write " + name +
                       ": and its value, or remove the name");
  }
  const bool afterValue = previous != ',' && previous != ':' && previous != '{' && previous != '[';
  if (afterValue && frame.isArray && frame.index > 0 && startsValue(c)) {
    return Refusal(before, tracker.previousElementPointer(),
                   "a comma is missing after this element: add \",\" before the next one");
  }
  if (afterValue && !frame.isArray && frame.hasKey && !frame.awaitingValue && c == '"') {
    return Refusal(before, tracker.pointer(),
                   "a comma is missing after this member: add \",\" before the next one");
  }
  return Refusal(at, tracker.pointer(), reason);
}

}  // namespace

bool isJsonWhitespace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

bool isMemberName(std::string_view text, std::size_t end) {
  while (end < text.size() && isJsonWhitespace(text[end])) ++end;
  return end < text.size() && text[end] == ':';
}

std::size_t openingQuote(std::string_view text, std::size_t end) {
  for (std::size_t i = end; i-- > 0;) {
    if (text[i] != '"') continue;
    std::size_t backslashes = 0;
    while (backslashes < i && text[i - 1 - backslashes] == '\\') ++backslashes;
    if (backslashes % 2 == 0) return i;
  }
  return end;
}

std::size_t firstMemberOffset(std::string_view text, std::size_t objectOffset,
                              std::string_view name) {
  std::size_t depth = 0;
  for (JsonToken token = nextJsonToken(text, objectOffset); token.kind != JsonTokenKind::End;
       token = nextJsonToken(text, token.end)) {
    if (token.kind == JsonTokenKind::OpenObject || token.kind == JsonTokenKind::OpenArray) {
      ++depth;
    } else if (token.kind == JsonTokenKind::CloseObject ||
               token.kind == JsonTokenKind::CloseArray) {
      --depth;
    } else if (token.kind == JsonTokenKind::String && token.closed && depth == 1 &&
               isMemberName(text, token.end) && decodedJsonString(token.content(text)) == name) {
      return token.start;
    }
  }
  return objectOffset;
}

Refusal locateSyntaxError(std::string_view text, std::size_t fallbackOffset,
                          std::string fallbackPointer, std::string fallbackReason) {
  PlaceTracker tracker(text);
  tracker.parse();
  if (!tracker.failed()) {
    // The parser takes a NUL byte for the end of the text: one after the document is its fault.
    const std::size_t nul = text.find('\0');
    if (nul != std::string_view::npos) return Refusal(nul, "", "a NUL byte after the document");
    return Refusal(fallbackOffset, std::move(fallbackPointer), std::move(fallbackReason));
  }
  // The position counts the bytes read, the offending one included.
  std::size_t offset = tracker.position() == 0 ? 0 : tracker.position() - 1;
  if (offset > text.size()) offset = text.size();
  return describe(text, tracker, offset);
}

}  // namespace vorn::settings
