#include "diagnostics/DiagnosticText.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "diagnostics/Suggestions.h"
#include "vorn/ShownText.h"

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

// The echoed line holds this many characters at most, this many of them before the mark.
constexpr std::size_t kShownColumns = 200;
constexpr std::size_t kShownBeforeMark = 80;

// One character of a line as it is shown: escaped where a terminal would act on it.
struct ShownCharacter {
  std::string text;
  std::size_t width = 0;  // characters shown
  std::size_t end = 0;    // byte of the line just past it
};

ShownCharacter shownCharacter(std::string_view line, std::size_t at) {
  std::size_t end = at + 1;
  while (end < line.size() && end - at < 4 && isContinuationByte(line[end])) ++end;
  ShownCharacter shown{vorn::escapedText(line.substr(at, end - at)), 0, end};
  for (const char c : shown.text) shown.width += isContinuationByte(c) ? 0 : 1;
  return shown;
}

// The characters of "line" from byte "from" (a character's start) to "to", or until they
// are "width" characters wide.
std::vector<ShownCharacter> shownCharacters(std::string_view line, std::size_t from, std::size_t to,
                                            std::size_t width) {
  std::vector<ShownCharacter> shown;
  for (std::size_t at = from, shownWidth = 0; at < to && shownWidth < width;
       at = shown.back().end) {
    shown.push_back(shownCharacter(line, at));
    shownWidth += shown.back().width;
  }
  return shown;
}

std::size_t widthOf(const std::vector<ShownCharacter>& characters) {
  std::size_t width = 0;
  for (const ShownCharacter& c : characters) width += c.width;
  return width;
}

// The part of a line under a diagnostic, with the blank that leads to the mark and the
// number of marks: one per character shown from "markStart" up to "markEnd" (bytes).
struct LineWindow {
  std::string text;
  std::string blank;
  std::size_t marks = 1;
};

LineWindow windowOf(std::string_view line, std::size_t markStart, std::size_t markEnd) {
  // A character is shown in at least one character and at most four ("\xNN"): a line of
  // more bytes than this never fits whole, and this many bytes before the mark are enough.
  constexpr std::size_t kMostBytesShown = 4 * kShownColumns;
  constexpr std::size_t kBytesBeforeMark = 4 * kShownBeforeMark;
  markStart = std::min(markStart, line.size());
  std::size_t from =
      line.size() <= kMostBytesShown ? 0 : markStart - std::min(markStart, kBytesBeforeMark);
  while (from < markStart && isContinuationByte(line[from])) ++from;
  const std::vector<ShownCharacter> before =
      shownCharacters(line, from, markStart, std::string_view::npos);
  const std::vector<ShownCharacter> after =
      shownCharacters(line, markStart, line.size(), kShownColumns + 1);
  // The whole line where it fits; else the characters just before the mark and on from it.
  std::size_t beforeWidth = widthOf(before);
  std::size_t first = 0;
  const bool whole = from == 0 && (after.empty() || after.back().end == line.size()) &&
                     beforeWidth + widthOf(after) <= kShownColumns;
  if (!whole) {
    while (first < before.size() && beforeWidth > kShownBeforeMark) {
      beforeWidth -= before[first++].width;
    }
  }
  LineWindow window;
  if (from > 0 || first > 0) {
    window.text = "...";
    window.blank = "   ";
  }
  for (std::size_t i = first; i < before.size(); ++i) {
    window.text += before[i].text;
    // A tab stays a tab below, so that the mark lines up however the terminal sets tabs.
    window.blank += before[i].text == "\t" ? std::string("\t") : std::string(before[i].width, ' ');
  }
  std::size_t width = beforeWidth;
  std::size_t marks = 0;
  std::size_t shownEnd = markStart;
  for (const ShownCharacter& shown : after) {
    if (width + shown.width > kShownColumns) break;
    window.text += shown.text;
    width += shown.width;
    if (shownEnd < markEnd) marks += shown.width;
    shownEnd = shown.end;
  }
  if (shownEnd < line.size()) window.text += "...";
  window.marks = std::max<std::size_t>(marks, 1);
  return window;
}

}  // namespace

std::string shown(const std::string& text) {
  // Longer than this, a message is cut, so that one diagnostic stays a few lines.
  constexpr std::size_t kMaxTextBytes = 1000;
  return vorn::shownText(text, kMaxTextBytes);
}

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
  return shown(locationText(file, diagnostic)) + ": " + shown(diagnostic.message);
}

void writeDiagnostic(std::ostream& out, const std::string& file, const Diagnostic& diagnostic,
                     const vorn::SourceMap& source, bool color) {
  const Painter paint(color);
  const bool error = diagnostic.severity == Severity::Error;
  out << paint(kBold, shown(locationText(file, diagnostic)) + ":") << " "
      << paint(error ? kRed : kMagenta, std::string(severityName(diagnostic.severity)) + ":") << " "
      << paint(kBold, shown(diagnostic.message)) << "\n";

  const std::string_view line =
      diagnostic.line > 0 ? source.lineText(diagnostic.line) : std::string_view();
  const std::string number = diagnostic.line > 0 ? std::to_string(diagnostic.line) : "";
  const std::string gutter(number.size() + 1, ' ');
  if (!diagnostic.pointer.empty()) {
    out << gutter << paint(kBlue, "-->") << " " << shown(diagnostic.pointer) << "\n";
  }
  if (!line.empty()) {
    const std::size_t lineStart = source.offsetOf({diagnostic.line, 1});
    const std::size_t start = source.offsetOf({diagnostic.line, diagnostic.column}) - lineStart;
    // The mark stays on this line: a place that goes on is marked to the line's end.
    const std::size_t end =
        diagnostic.endLine == diagnostic.line
            ? source.offsetOf({diagnostic.line, diagnostic.endColumn}) - lineStart
            : line.size();
    const LineWindow window = windowOf(line, start, end);
    out << gutter << paint(kBlue, "|") << "\n";
    out << paint(kBlue, number + " |") << " " << window.text << "\n";
    out << gutter << paint(kBlue, "|") << " " << window.blank
        << paint(kGreen, "^" + std::string(window.marks - 1, '~')) << "\n";
  }
  for (const std::string& note : diagnostic.notes) {
    out << gutter << paint(kBlue, "=") << " " << paint(kBold, "note:") << " " << shown(note)
        << "\n";
  }
  if (diagnostic.suggestion) {
    out << gutter << paint(kBlue, "=") << " " << paint(kCyan, "help:") << " did you mean "
        << shown(quoted(*diagnostic.suggestion)) << "?\n";
  }
  if (diagnostic.help) {
    out << gutter << paint(kBlue, "=") << " " << paint(kCyan, "help:") << " "
        << shown(*diagnostic.help) << "\n";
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
