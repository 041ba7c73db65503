// check: every problem of the set-up, once per cause, at its place in the file.

#include <algorithm>
#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cosim-settings/Commands.h"
#include "cosim-settings/JsonOutput.h"
#include "cosim-settings/UnreadKeys.h"
#include "cosim/Version.h"
#include "diagnostics/Diagnose.h"
#include "diagnostics/DiagnosticJson.h"
#include "diagnostics/DiagnosticText.h"
#include "query-table/SetupWalk.h"
#include "vorn/SourceMap.h"

namespace cosim::tool {

namespace {

using diagnostics::Findings;
using diagnostics::Severity;

constexpr std::size_t kMaxListedDiagnostics = 100;

std::size_t problemsOf(const Findings& findings, bool strict) {
  return findings.count(Severity::Error) + (strict ? findings.count(Severity::Warning) : 0);
}

// The failing queries one line each, with the place of their cause; then the problems that
// no query meets, such as broken references.
void writeByQuery(std::ostream& out, const Findings& findings,
                  const std::vector<const querytable::Record*>& failures, bool strict) {
  const std::map<std::string, const diagnostics::Diagnostic*> causes =
      diagnostics::causesByCall(findings);
  for (const querytable::Record* record : failures) {
    const std::string call = diagnostics::callText(*record);
    out << call << ": " << record->error->message << "\n";
    const auto cause = causes.find(call);
    if (cause != causes.end()) {
      out << "  because of " << diagnostics::locatedMessage(findings.file, *cause->second) << "\n";
    }
  }
  for (const diagnostics::Diagnostic& diagnostic : findings.diagnostics) {
    if (!diagnostic.queries.empty()) continue;
    out << diagnostics::shown(diagnostics::locationText(findings.file, diagnostic)) << ": "
        << diagnostics::severityName(diagnostic.severity) << ": "
        << diagnostics::shown(diagnostic.message) << "\n";
  }
  out << failures.size() << (failures.size() == 1 ? " failing query; " : " failing queries; ")
      << diagnostics::summaryLine(findings, strict) << "\n";
}

// "unknown": the keys that no query reads. Those that look misspelt are diagnostics already;
// the rest are named in one note.
int write(const CheckOptions& options, const Findings& findings, const vorn::SourceMap& source,
          const std::vector<const querytable::Record*>& failures,
          const std::vector<settings::UnknownKey>& unknown, std::ostream& out) {
  const std::size_t problems = problemsOf(findings, options.strict);
  const int status = !findings.loaded ? kExitUsage : problems == 0 ? kExitSuccess : kExitProblems;
  if (options.format == Format::Sarif) {
    writeJson(out, diagnostics::sarifJson(findings, kVersion));
    return status;
  }
  if (options.format == Format::Json) {
    // The diagnostics and the failing queries are written one at a time: a file full of
    // mistakes holds tens of thousands of each.
    Json document = diagnostics::findingsJson(findings, false);
    document["failingQueries"] = Json::array();
    document["strict"] = options.strict;
    document["problems"] = problems;
    document["unread"] = unreadKeyPaths(unknown);
    writeJson(out, document,
              {{"diagnostics", findings.diagnostics.size(),
                [&](std::size_t i) {
                  return diagnostics::diagnosticJson(findings.file, findings.diagnostics[i]);
                }},
               {"failingQueries", failures.size(), [&](std::size_t i) {
                  const querytable::Record& record = *failures[i];
                  return Json{{"query", record.query->name},
                              {"arguments", record.arguments},
                              {"error", errorJson(*record.error)}};
                }}});
    return status;
  }
  if (options.byQuery && findings.loaded) {
    writeByQuery(out, findings, failures, options.strict);
    return status;
  }
  // As a compiler stops at an error limit: past it a person reads no further, and a file of
  // thousands of mistakes would fill the terminal. The counts below still hold every one.
  const std::size_t listed = std::min(findings.diagnostics.size(), kMaxListedDiagnostics);
  for (std::size_t i = 0; i < listed; ++i) {
    diagnostics::writeDiagnostic(out, findings.file, findings.diagnostics[i], source,
                                 options.color);
    out << "\n";
  }
  if (listed < findings.diagnostics.size()) {
    out << "stopped listing after " << listed << " diagnostics; "
        << findings.diagnostics.size() - listed
        << " more are not shown (--format json or sarif lists every one)\n";
  }
  if (const auto note = unreadKeysNote(unknown)) out << diagnostics::shown(*note) << "\n";
  out << diagnostics::summaryLine(findings, options.strict) << "\n";
  return status;
}

}  // namespace

int runListRules(std::ostream& out) {
  std::size_t width = 0;
  for (const diagnostics::RuleEntry& entry : diagnostics::ruleRegistry()) {
    width = std::max(width, entry.id.size());
  }
  for (const diagnostics::RuleEntry& entry : diagnostics::ruleRegistry()) {
    const std::string_view severity = diagnostics::severityName(entry.severity);
    out << entry.id << std::string(width + 2 - entry.id.size(), ' ') << severity
        << std::string(9 - severity.size(), ' ') << entry.summary << "\n";
  }
  return kExitSuccess;
}

int runCheck(const CheckOptions& options, std::ostream& out, std::ostream&) {
  vorn::SourceMap source;
  if (const std::optional<Findings> failure = loadSetupWithSourceMap(options.input, source)) {
    return write(options, *failure, source, {}, {}, out);
  }
  // Check shows no answer, so it is spared telling which come from defaults.
  auto setup = std::make_unique<const querytable::SetupRecords>(querytable::DefaultMarks::Skipped);
  std::vector<const querytable::Record*> failures;
  for (const querytable::Record& record : setup->records()) {
    if (record.error) failures.push_back(&record);
  }
  // The diagnostics' walk of the tree finds the unknown keys for the note too.
  Findings findings = diagnostics::diagnose(*setup, source);
  diagnostics::applyRuleChoices(findings, options.rules);
  const int status = write(options, findings, source, failures, findings.unknownKeys, out);
  if (options.leaveRecordsAtEnd) {
    // Freeing the records one at a time takes a tenth of a large clean check; the process's
    // end takes them back at once. They stay reachable, so that a leak check passes them.
    static auto* const leftAtEnd =
        new std::vector<std::unique_ptr<const querytable::SetupRecords>>();
    leftAtEnd->push_back(std::move(setup));
  }
  return status;
}

}  // namespace cosim::tool
