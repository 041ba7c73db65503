// The tree read with the nlohmann SAX parser, for builds without simdjson (the MinGW build:
// Debian has no Windows build of it): the same tree builder, and the same refusals in the same
// places as the simdjson reader. The hand-written tokenizer accepts what is no JSON, so it
// cannot take this one's place.

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>

#include "SyntaxLocator.h"
#include "TrackingIterator.h"
#include "TreeBuilder.h"
#include "TreeReader.h"
#include "Utf8Text.h"

namespace vorn::settings {
namespace {

// Malformed JSON at "offset"; the precise pass places it.
struct Malformed {
  std::size_t offset;
};

bool isNumberCharacter(char c) {
  return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}

// The simdjson reader checks the whole text before it reads a token: valid UTF-8, every
// string closed, no control character inside a string, and a document that opens with "{"
// ends with "}". A text that fails is malformed whatever comes before the fault, so it is
// refused here as a syntax error first too.
bool passesWholeTextChecks(std::string_view text) {
  std::size_t first = 0;
  while (first < text.size() && isJsonWhitespace(text[first])) ++first;
  std::size_t end = text.size();
  while (end > first && isJsonWhitespace(text[end - 1])) --end;
  if (first < end && text[first] == '{' && text[end - 1] != '}') return false;
  bool inString = false;
  bool escaped = false;
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    const std::size_t length = utf8SequenceLength(text, i);
    if (length == 0) return false;
    if (inString && c < 0x20) return false;
    if (escaped) {
      escaped = false;
    } else if (c == '\\') {
      escaped = true;
    } else if (c == '"') {
      inString = !inString;
    }
    i += length;
  }
  return !inString;
}

class SaxReader : public nlohmann::json_sax<nlohmann::json> {
 public:
  SaxReader(std::string_view text, TreeBuilder& builder) : _text(text), _builder(builder) {}

  void read() {
    if (!passesWholeTextChecks(_text)) throw Malformed{0};
    const TrackingIterator first(_text.data(), &_lastRead);
    const TrackingIterator last(_text.data() + _text.size(), &_lastRead);
    nlohmann::json::sax_parse(first, last, this);
    // The parser takes a NUL byte for the end of the text; what follows it is left unread.
    if (_lastRead != nullptr && *_lastRead == '\0') throw Malformed{lastRead()};
  }

  bool null() override {
    if (atomEnds(4)) _builder.null(lastRead() - 3);
    return true;
  }
  bool boolean(bool value) override {
    const std::size_t length = value ? 4 : 5;
    if (atomEnds(length)) _builder.boolean(value, lastRead() + 1 - length);
    return true;
  }
  bool number_integer(number_integer_t) override { return number(0.0, true); }
  bool number_unsigned(number_unsigned_t) override { return number(0.0, true); }
  bool number_float(number_float_t value, const string_t&) override { return number(value, true); }
  bool string(string_t& value) override {
    _builder.string(value, stringStart());
    return true;
  }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override {
    _builder.startObject(lastRead());
    return true;
  }
  // The simdjson reader reads a member's name with its colon; the parser reports the name
  // first, so a name without its colon is left to the parser to refuse.
  bool key(string_t& name) override {
    if (isMemberName(_text, lastRead() + 1)) _builder.key(name, stringStart());
    return true;
  }
  bool end_object() override {
    _builder.endObject();
    return true;
  }
  bool start_array(std::size_t) override {
    _builder.startArray(lastRead());
    return true;
  }
  bool end_array() override {
    _builder.endArray();
    return true;
  }
  bool parse_error(std::size_t position, const std::string&,
                   const nlohmann::detail::exception& error) override {
    // A number beyond a double is no syntax error: the builder refuses it.
    constexpr int kNumberOverflow = 406;
    if (error.id == kNumberOverflow) number(0.0, false);
    throw Malformed{position};
  }

 private:
  std::size_t lastRead() const { return static_cast<std::size_t>(_lastRead - _text.data()); }

  // The parser splits "true1" into two tokens, where the simdjson reader sees one malformed
  // token: an atom is passed on only when it ends; otherwise the parser fails on what follows.
  bool atomEnds(std::size_t length) const {
    return lastRead() + 1 >= length && endsToken(_text, lastRead() + 1);
  }

  // A string's closing quote is the last byte read.
  std::size_t stringStart() const { return openingQuote(_text, lastRead()); }

  // The parser has read one byte past a number, unless the number ends the text; a number
  // always ends with a digit.
  bool number(double value, bool inRange) {
    std::size_t end = lastRead();
    const char last = _text[end];
    if (end + 1 == _text.size() && last >= '0' && last <= '9') ++end;
    std::size_t start = end;
    while (start > 0 && isNumberCharacter(_text[start - 1])) --start;
    const std::string_view literal = _text.substr(start, end - start);
    if (isJsonNumber(literal) && endsToken(_text, end)) {
      _builder.number(literal, value, inRange, start);
    }
    return true;
  }

  std::string_view _text;
  TreeBuilder& _builder;
  const char* _lastRead = nullptr;
};

}  // namespace

void readTree(std::string_view text) {
  TreeBuilder builder(text);
  try {
    buildTree(text, builder, [&] { SaxReader(text, builder).read(); });
  } catch (const Malformed& malformed) {
    throw locateSyntaxError(text, malformed.offset, builder.pointer(), "malformed JSON");
  }
}

}  // namespace vorn::settings
