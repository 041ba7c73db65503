#include "DiagnosticText.h"

#include <cstdlib>
#include <cstring>
#include <ostream>
#include <string>
#include <string_view>

#include "Suggestions.h"

namespace cosim::diagnostics {

namespace {

constexpr const char* kReset = "\033[0m";
constexpr const char* kBold = "\033[1m";
constexpr const char* kRed = "\033[1;31m";
constexpr const char* kMagenta = "\033[1;35m";
constexpr const char* kBlue = "\033[1;34m";
constexpr const char* kGreen = "\033[1;32m";
constexpr const char* kCyan = "\033[1;36m";

class Painter {
 public:
  explicit Painter(bool color) : _color(color) {}
  std::string operator()(const char* style, const std::string& text) const {
    return _color ? style + text + kReset : text;
  }

 private:
  bool _color;
};

bool isContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The byte where character "column" (from 1) of "line" starts.
std::size_t byteOfColumn(std::string_view line, std::size_t column) {
  std::size_t byte = 0;
  for (std::size_t seen = 1; byte < line.size() && seen < column; ++seen) {
    ++byte;
    while (byte < line.size() && isContinuationByte(line[byte])) ++byte;
  }
  return byte;
}

std::size_t characters(std::string_view text) {
  std::size_t count = 0;
  for (const char c : text) count += isContinuationByte(c) ? 0 : 1;
  return count;
}

// The blank space under "prefix": tabs kept, so that the caret lines up under a tab too.
std::string blankUnder(std::string_view prefix) {
  std::string blank;
  for (const char c : prefix) {
    if (c == '\t') {
      blank += '\t';
    } else if (!isContinuationByte(c)) {
      blank += ' ';
    }
  }
  return blank;
}

}  // namespace

bool useColor(ColorChoice choice, bool isTerminal) {
  if (choice != ColorChoice::Auto) return choice == ColorChoice::Always;
  const char* noColor = std::getenv("NO_COLOR");
  if (noColor != nullptr && noColor[0] != '\0') return false;
  const char* term = std::getenv("TERM");
  if (term != nullptr && std::strcmp(term, "dumb") == 0) return false;
  return isTerminal;
}

std::string locationText(const std::string& file, const Diagnostic& diagnostic) {
  if (diagnostic.line == 0) return file;
  return file + ":" + std::to_string(diagnostic.line) + ":" + std::to_string(diagnostic.column);
}

std::string locatedMessage(const std::string& file, const Diagnostic& diagnostic) {
  return locationText(file, diagnostic) + ": " + diagnostic.message;
}

void writeDiagnostic(std::ostream& out, const std::string& file, const Diagnostic& diagnostic,
                     const vorn::SourceMap& source, bool color) {
  const Painter paint(color);
  const bool error = diagnostic.severity == Severity::Error;
  out << paint(kBold, locationText(file, diagnostic) + ":") << " "
      << paint(error ? kRed : kMagenta, std::string(severityName(diagnostic.severity)) + ":") << " "
      << paint(kBold, diagnostic.message) << "\n";

  const std::string_view line =
      diagnostic.line > 0 ? source.lineText(diagnostic.line) : std::string_view();
  const std::string number = diagnostic.line > 0 ? std::to_string(diagnostic.line) : "";
  const std::string gutter(number.size() + 1, ' ');
  if (!diagnostic.pointer.empty()) {
    out << gutter << paint(kBlue, "-->") << " " << diagnostic.pointer << "\n";
  }
  if (!line.empty()) {
    const std::size_t start = byteOfColumn(line, diagnostic.column);
    // The mark stays on this line: a value that goes on is marked to the line's end.
    const std::size_t rest = characters(line.substr(start));
    std::size_t width = diagnostic.length == 0 ? 1 : diagnostic.length;
    if (width > rest) width = rest == 0 ? 1 : rest;
    out << gutter << paint(kBlue, "|") << "\n";
    out << paint(kBlue, number + " |") << " " << line << "\n";
    out << gutter << paint(kBlue, "|") << " " << blankUnder(line.substr(0, start))
        << paint(kGreen, "^" + std::string(width - 1, '~')) << "\n";
  }
  for (const std::string& note : diagnostic.notes) {
    out << gutter << paint(kBlue, "=") << " " << paint(kBold, "note:") << " " << note << "\n";
  }
  if (diagnostic.suggestion) {
    out << gutter << paint(kBlue, "=") << " " << paint(kCyan, "help:") << " did you mean "
        << quoted(*diagnostic.suggestion) << "?\n";
  }
  if (diagnostic.help) {
    out << gutter << paint(kBlue, "=") << " " << paint(kCyan, "help:") << " " << *diagnostic.help
        << "\n";
  }
}

std::string summaryLine(const Findings& findings, bool strict) {
  const std::size_t errors = findings.count(Severity::Error);
  const std::size_t warnings = findings.count(Severity::Warning);
  if (errors == 0 && warnings == 0) return "no problems";
  std::string text = std::to_string(errors) + (errors == 1 ? " error, " : " errors, ") +
                     std::to_string(warnings) + (warnings == 1 ? " warning" : " warnings");
  if (strict && warnings > 0) text += "; with --strict, warnings fail the check";
  return text;
}

}  // namespace cosim::diagnostics
