// check --fix: the fixes that their rules mark safe, applied to the file's text, which keeps
// everything else as it is written; with --dry-run, the change as a unified diff instead.

#include <algorithm>
#include <cstddef>
#include <exception>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "cosim-settings/Commands.h"
#include "diagnostics/Diagnose.h"
#include "diagnostics/DiagnosticText.h"
#include "diagnostics/Fixes.h"
#include "diagnostics/RuleRegistry.h"
#include "query-table/SetupWalk.h"
#include "vorn/SettingsFile.h"
#include "vorn/SourceMap.h"
#include "vorn/TextEdit.h"

namespace cosim::tool {

namespace {

using diagnostics::Fix;

// Unchanged lines shown on each side of a hunk. It also sets how near two edits must be to share
// one, so hunks kept apart never show the same line twice.
constexpr std::size_t kContextLines = 3;

// The first byte of each line of "text".
std::vector<std::size_t> lineStarts(std::string_view text) {
  std::vector<std::size_t> starts = {0};
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n') starts.push_back(i + 1);
  }
  return starts;
}

// The line (from 0) that holds byte "offset".
std::size_t lineOf(const std::vector<std::size_t>& starts, std::size_t offset) {
  std::size_t low = 0;
  std::size_t high = starts.size();
  while (high - low > 1) {
    const std::size_t middle = (low + high) / 2;
    (starts[middle] <= offset ? low : high) = middle;
  }
  return low;
}

std::string_view lineAt(std::string_view text, const std::vector<std::size_t>& starts,
                        std::size_t line) {
  const std::size_t end = line + 1 < starts.size() ? starts[line + 1] : text.size();
  std::string_view shown = text.substr(starts[line], end - starts[line]);
  // Only the newline goes; a carriage return before it stays part of the line.
  if (!shown.empty() && shown.back() == '\n') shown.remove_suffix(1);
  return shown;
}

// The lines that an edit changes, in the old text and in the new one (first and one past the
// last).
struct ChangedLines {
  // Counted from 0, as lineOf does; the hunk header adds 1.
  std::size_t oldFirst, oldEnd, newFirst, newEnd;
};

// "before" and "after" (the same text with "fixes" applied) as a unified diff; the lines
// between the edits are the same in both, so the edits alone tell the hunks.
void writeUnifiedDiff(std::ostream& out, const std::string& name, const std::string& before,
                      const std::string& after, const std::vector<Fix>& fixes) {
  const std::vector<std::size_t> oldStarts = lineStarts(before);
  const std::vector<std::size_t> newStarts = lineStarts(after);
  std::vector<ChangedLines> changes;
  // Bytes by which the edits so far have moved the text after them. Offsets count in the old text,
  // so the fixes must come in ascending order: after 3 bytes at 10 become 5, an edit at 20 starts
  // at 22 in the new text.
  std::ptrdiff_t shift = 0;
  for (const Fix& fix : fixes) {
    const vorn::TextEdit& edit = fix.edit;
    const std::size_t newFrom = edit.offset + shift;
    const std::size_t newTo = newFrom + edit.replacement.size();
    ChangedLines lines{lineOf(oldStarts, edit.offset),
                       lineOf(oldStarts, edit.offset + edit.length) + 1, lineOf(newStarts, newFrom),
                       lineOf(newStarts, newTo) + 1};
    shift += static_cast<std::ptrdiff_t>(edit.replacement.size()) -
             static_cast<std::ptrdiff_t>(edit.length);
    // Edits whose contexts meet make one hunk.
    if (!changes.empty() && lines.oldFirst <= changes.back().oldEnd + 2 * kContextLines) {
      // The first lines stay those of the earlier edit. Unchanged lines between the two edits fall
      // inside the range and are written as removed and added again.
      changes.back().oldEnd = std::max(changes.back().oldEnd, lines.oldEnd);
      changes.back().newEnd = std::max(changes.back().newEnd, lines.newEnd);
    } else {
      changes.push_back(lines);
    }
  }
  out << "--- " << name << "\n+++ " << name << "\n";
  for (const ChangedLines& change : changes) {
    // Fewer lines of context where the text begins or ends sooner.
    const std::size_t leading = std::min(kContextLines, change.oldFirst);
    const std::size_t trailing =
        std::min(kContextLines, oldStarts.size() - std::min(oldStarts.size(), change.oldEnd));
    const std::size_t oldFirst = change.oldFirst - leading;
    // The lines before a change are equal in both texts, so the same count steps back in the new
    // one.
    const std::size_t newFirst = change.newFirst - leading;
    out << "@@ -" << oldFirst + 1 << "," << change.oldEnd - oldFirst + trailing << " +"
        << newFirst + 1 << "," << change.newEnd - newFirst + trailing << " @@\n";
    for (std::size_t line = oldFirst; line < change.oldFirst; ++line) {
      out << " " << lineAt(before, oldStarts, line) << "\n";
    }
    for (std::size_t line = change.oldFirst; line < change.oldEnd; ++line) {
      out << "-" << lineAt(before, oldStarts, line) << "\n";
    }
    for (std::size_t line = change.newFirst; line < change.newEnd; ++line) {
      out << "+" << lineAt(after, newStarts, line) << "\n";
    }
    for (std::size_t line = change.oldEnd; line < change.oldEnd + trailing; ++line) {
      out << " " << lineAt(before, oldStarts, line) << "\n";
    }
  }
}

// The walk is given no text, so it depends on the set-up loaded last; "source" must come from that
// same load.
diagnostics::Findings findingsOf(const vorn::SourceMap& source,
                                 const std::vector<diagnostics::RuleChoice>& rules) {
  const querytable::SetupRecords setup;
  diagnostics::Findings findings = diagnostics::diagnose(setup, source);
  diagnostics::applyRuleChoices(findings, rules);
  return findings;
}

}  // namespace

int runFix(const CheckOptions& options, std::ostream& out, std::ostream& err) {
  vorn::SourceMap source;
  if (const std::optional<diagnostics::Findings> failure =
          loadSetupWithSourceMap(options.input, source)) {
    for (const diagnostics::Diagnostic& diagnostic : failure->diagnostics) {
      err << diagnostics::locatedMessage(failure->file, diagnostic) << "\n";
    }
    return kExitUsage;
  }
  const diagnostics::Findings found = findingsOf(source, options.rules);
  const std::vector<Fix> fixes = diagnostics::safeFixes(found, source);
  const std::string& before = source.text();
  const std::string after = diagnostics::applied(before, fixes);
  // With "-" the fixed text itself goes to the output, so the report moves to the error stream to
  // keep the two apart.
  const bool toStandardOutput = options.input.file == "-";
  std::ostream& report = toStandardOutput ? err : out;
  if (options.dryRun) {
    // Nothing is written to the file here; a fix still to be made counts as a problem in the exit
    // code.
    if (!fixes.empty()) writeUnifiedDiff(out, found.file, before, after, fixes);
    return fixes.empty() ? kExitSuccess : kExitProblems;
  }
  for (const Fix& fix : fixes) {
    // Positions are those in the text before any fix, which is what the offsets count in.
    const vorn::SourcePosition at = source.position(fix.edit.offset);
    report << diagnostics::shown(found.file) << ":" << at.line << ":" << at.column
           << ": fixed: " << diagnostics::shown(fix.title) << "\n";
  }
  if (toStandardOutput) {
    // Written even when there was nothing to fix, so that the reader of a pipe gets the whole
    // text.
    out << after;
  } else if (!fixes.empty()) {
    try {
      vorn::writeTextFileAtomically(options.input.file, after);
    } catch (const std::system_error& error) {
      err << "cosim-settings: " << options.input.file << ": " << error.what() << "\n";
      return kExitUsage;
    }
  }
  // What is left for a person, counted on the fixed text.
  vorn::SourceMap fixed;
  try {
    // Loads the text from memory under the same file name, which also makes it the set-up that the
    // second findingsOf walks.
    vorn::loadSettingsWithSourceMap(after, found.file, fixed);
  } catch (const std::exception& error) {
    report << "the fixed text does not load: " << error.what() << "\n";
    return kExitProblems;
  }
  const diagnostics::Findings left = findingsOf(fixed, options.rules);
  report << fixes.size() << (fixes.size() == 1 ? " fix" : " fixes")
         << " applied; left: " << diagnostics::summaryLine(left, options.strict) << "\n";
  // Warnings count only under strict: 0 errors and 2 warnings succeed without it and are problems
  // with it.
  const std::size_t problems = left.count(diagnostics::Severity::Error) +
                               (options.strict ? left.count(diagnostics::Severity::Warning) : 0);
  return problems == 0 ? kExitSuccess : kExitProblems;
}

}  // namespace cosim::tool
