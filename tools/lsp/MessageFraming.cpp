/*
 * Reads and writes length-prefixed messages on plain streams and measures JSON text without
 * parsing it. readMessage collects header lines up to a blank one, settles on a body length and
 * then reads exactly that many bytes. It reads a bad header block to its blank line, and skips an
 * oversized body, before it throws, so the next call starts past them. Input that ends early gives
 * an empty optional instead of an exception.
 */
#include "lsp/MessageFraming.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <istream>
#include <limits>
#include <string>

namespace cosim::lsp {

namespace {

// Longer header lines are refused rather than read without end.
constexpr std::size_t kMaxHeaderLine = 4096;

// One header line without its line break; nothing at the end of the input.
std::optional<std::string> readHeaderLine(std::istream& in, bool& tooLong) {
  std::string line;
  tooLong = false;
  for (;;) {
    const int character = in.get();
    if (character == std::char_traits<char>::eof()) return std::nullopt;
    if (character == '\n') break;
    // Bytes beyond the limit are still consumed but not stored, so memory stays bounded and the
    // next call starts on a fresh line.
    if (line.size() < kMaxHeaderLine) {
      line.push_back(static_cast<char>(character));
    } else {
      tooLong = true;
    }
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

// Skips "length" bytes of the input, in steps that a stream size holds; false when the input
// ends first.
bool skipBytes(std::istream& in, std::size_t length) {
  constexpr auto kLargestStep =
      static_cast<std::size_t>(std::numeric_limits<std::streamsize>::max());
  while (length > 0) {
    // ignore() takes the largest stream size to mean no limit, so a step stays one below it to
    // remain an exact count.
    const std::size_t step = std::min(length, kLargestStep - 1);
    in.ignore(static_cast<std::streamsize>(step));
    if (!in || static_cast<std::size_t>(in.gcount()) != step) return false;
    length -= step;
  }
  return true;
}

std::string lowerCase(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

}  // namespace

std::optional<std::string> readMessage(std::istream& in, std::size_t maxBodyBytes) {
  std::optional<std::size_t> length;
  bool malformed = false;
  bool sawHeader = false;
  for (;;) {
    bool tooLong = false;
    const std::optional<std::string> line = readHeaderLine(in, tooLong);
    if (!line) return std::nullopt;
    if (line->empty()) {
      // Blank lines between messages are tolerated.
      if (!sawHeader) continue;
      break;
    }
    sawHeader = true;
    if (tooLong) malformed = true;
    const std::size_t colon = line->find(':');
    if (colon == std::string::npos) {
      malformed = true;
      continue;
    }
    if (lowerCase(line->substr(0, colon)) != "content-length") continue;
    std::string value = line->substr(colon + 1);
    // For a value of blanks alone this search gives npos and empties the string; the next one then
    // gives npos + 1, which is 0, a valid position.
    value.erase(0, value.find_first_not_of(" \t"));
    value.erase(value.find_last_not_of(" \t") + 1);
    std::size_t parsed = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), parsed);
    if (error == std::errc::result_out_of_range && end == value.data() + value.size()) {
      // More digits than a size holds: a body longer than any limit, skipped as such.
      length = std::numeric_limits<std::size_t>::max();
    } else if (error != std::errc() || end != value.data() + value.size() || value.empty()) {
      malformed = true;
    } else {
      length = parsed;
    }
  }
  if (malformed || !length) throw FramingError("a message header without a valid Content-Length");
  if (*length > maxBodyBytes) {
    if (!skipBytes(in, *length)) return std::nullopt;
    throw FramingError("a message of " + std::to_string(*length) + " bytes, more than the " +
                       std::to_string(maxBodyBytes) + " accepted");
  }
  // Allocated only after the limit check. A length of 0 gives an empty string, which differs from
  // the empty optional.
  std::string body(*length, '\0');
  in.read(body.data(), static_cast<std::streamsize>(body.size()));
  if (static_cast<std::size_t>(in.gcount()) != body.size()) return std::nullopt;
  return body;
}

// Counts opening brackets and commas outside strings: {"a":[1,2]} starts at 1, gains one each for
// {, [ and the comma, and ends with 4 values and depth 2.
JsonShape shapeOf(std::string_view json) {
  JsonShape shape;
  shape.values = 1;
  std::size_t depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < json.size(); ++i) {
    const char character = json[i];
    if (inString) {
      if (character == '\\') {
        // Steps over the escaped character, so that \" does not end the string.
        ++i;
      } else if (character == '"') {
        inString = false;
      }
    } else if (character == '"') {
      inString = true;
    } else if (character == '{' || character == '[') {
      shape.depth = std::max(shape.depth, ++depth);
      ++shape.values;
    } else if (character == ',') {
      ++shape.values;
    } else if ((character == '}' || character == ']') && depth > 0) {
      // An unmatched closing bracket is ignored, since lowering a depth of 0 would wrap around.
      --depth;
    }
  }
  return shape;
}

void writeMessage(std::ostream& out, const std::string& body) {
  out << "Content-Length: " << body.size() << "\r\n\r\n" << body;
  out.flush();
}

}  // namespace cosim::lsp
