#include "SyntaxLocator.h"

#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

namespace vorn::settings {
namespace {

// Follows the document's structure to name the place of a syntax error; builds nothing.
class PlaceTracker : public nlohmann::json_sax<nlohmann::json> {
 public:
  bool null() override { return value(); }
  bool boolean(bool) override { return value(); }
  bool number_integer(number_integer_t) override { return value(); }
  bool number_unsigned(number_unsigned_t) override { return value(); }
  bool number_float(number_float_t, const string_t&) override { return value(); }
  bool string(string_t&) override { return value(); }
  bool binary(binary_t&) override { return value(); }
  bool start_object(std::size_t) override {
    _frames.push_back({false, false, 0, {}});
    return true;
  }
  bool key(string_t& name) override {
    _frames.back().hasKey = true;
    _frames.back().key = name;
    return true;
  }
  bool end_object() override { return end(); }
  bool start_array(std::size_t) override {
    _frames.push_back({true, false, 0, {}});
    return true;
  }
  bool end_array() override { return end(); }
  bool parse_error(std::size_t position, const std::string&,
                   const nlohmann::detail::exception& error) override {
    _failed = true;
    _position = position;
    _message = error.what();
    return false;
  }

  bool failed() const { return _failed; }
  std::size_t position() const { return _position; }

  // nlohmann's text reads "[json.exception.parse_error.101] parse error at line 1, column 2:
  // <reason>"; the place is ours to give, the reason is kept.
  std::string reason() const {
    const std::size_t colon = _message.find(": ");
    return colon == std::string::npos ? _message : _message.substr(colon + 2);
  }

  std::string pointer() const {
    std::string pointer;
    for (const Frame& frame : _frames) {
      if (frame.isArray) {
        pointer += "/" + std::to_string(frame.index);
      } else if (frame.hasKey) {
        pointer += "/" + escapePointerToken(frame.key);
      }
    }
    return pointer;
  }

 private:
  struct Frame {
    bool isArray;
    bool hasKey;
    std::size_t index;
    std::string key;
  };

  bool value() {
    if (!_frames.empty() && _frames.back().isArray) ++_frames.back().index;
    return true;
  }
  bool end() {
    _frames.pop_back();
    return value();
  }

  std::vector<Frame> _frames;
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

}  // namespace

std::size_t openingQuote(std::string_view text, std::size_t end) {
  for (std::size_t i = end; i-- > 0;) {
    if (text[i] != '"') continue;
    std::size_t backslashes = 0;
    while (backslashes < i && text[i - 1 - backslashes] == '\\') ++backslashes;
    if (backslashes % 2 == 0) return i;
  }
  return end;
}

Refusal locateSyntaxError(std::string_view text, std::size_t fallbackOffset,
                          std::string fallbackPointer, std::string fallbackReason) {
  PlaceTracker tracker;
  nlohmann::json::sax_parse(text.begin(), text.end(), &tracker);
  if (!tracker.failed()) {
    // The parser takes a NUL byte for the end of the text: one after the document is its fault.
    const std::size_t nul = text.find('\0');
    if (nul != std::string_view::npos) return Refusal(nul, "", "a NUL byte after the document");
    return Refusal(fallbackOffset, std::move(fallbackPointer), std::move(fallbackReason));
  }
  // The position counts the bytes read, the offending one included.
  std::size_t offset = tracker.position() == 0 ? 0 : tracker.position() - 1;
  if (offset > text.size()) offset = text.size();
  const std::string reason = tracker.reason();
  return Refusal(placeOfError(text, offset, reason), tracker.pointer(), reason);
}

}  // namespace vorn::settings
