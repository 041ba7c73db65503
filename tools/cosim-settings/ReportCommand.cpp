// report: every answer of the set-up, grouped by entity, one aligned column of answers.

#include <algorithm>
#include <cstddef>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "cosim-settings/Commands.h"
#include "cosim-settings/JsonOutput.h"
#include "cosim-settings/UnreadKeys.h"
#include "cosim/Version.h"
#include "diagnostics/AnswerCauses.h"
#include "diagnostics/Diagnose.h"
#include "diagnostics/DiagnosticJson.h"
#include "diagnostics/DiagnosticText.h"
#include "diagnostics/SettingChecks.h"
#include "query-table/SetupWalk.h"
#include "vorn/ShownText.h"

namespace cosim::tool {

namespace {

constexpr std::size_t kIndent = 2;

std::string scopeHeading(const querytable::ScopeEntry& entry) {
  std::string heading(querytable::entityKindName(entry.kind));
  if (!entry.name.empty()) heading += " " + vorn::escapedText(entry.name);
  return heading;
}

// The length of the record's label: its query name, with the arguments that its entity
// heading does not already name.
std::size_t labelLength(const querytable::Record& record) {
  std::size_t length = record.query->name.size();
  if (record.scopedArguments < record.arguments.size()) {
    length += 2 + 2 * (record.arguments.size() - record.scopedArguments - 1);
    for (std::size_t i = record.scopedArguments; i < record.arguments.size(); ++i) {
      length += vorn::escapedText(record.arguments[i]).size();
    }
  }
  return length;
}

void appendLabel(std::string& line, const querytable::Record& record) {
  line += record.query->name;
  if (record.scopedArguments < record.arguments.size()) {
    line += '(';
    for (std::size_t i = record.scopedArguments; i < record.arguments.size(); ++i) {
      if (i > record.scopedArguments) line += ", ";
      line += vorn::escapedText(record.arguments[i]);
    }
    line += ')';
  }
}

// The place and cause of each failing answer, where check finds one, and the file that the
// other answers' causes are placed in.
struct Causes {
  const vorn::SourceMap& source;
  // The records' causes, in walk order: an entity's keys one after another.
  mutable diagnostics::CauseFinder answers{source};
  std::string file;
  std::map<std::string, const diagnostics::Diagnostic*> byCall;

  const diagnostics::Diagnostic* of(const querytable::Record& record) const {
    const auto found = byCall.find(diagnostics::callText(record));
    return found == byCall.end() ? nullptr : found->second;
  }
};

void appendValue(std::string& line, const querytable::Record& record, const Causes& causes) {
  const diagnostics::AnswerCause* why = causes.answers.of(record);
  if (!record.asked()) {
    line += why->text;
    return;
  }
  if (!record.answer) {
    const diagnostics::Diagnostic* cause = causes.of(record);
    line += "error: ";
    line += cause != nullptr ? diagnostics::locatedMessage(causes.file, *cause)
                             : vorn::escapedText(record.error->message);
    return;
  }
  line += querytable::answerText(*record.answer);
  if (why != nullptr && !why->text.empty()) {
    line += "  (";
    line += why->text;
    line += ')';
  }
}

// Hands each line of the report to "visit" in order: its depth, and the heading of a heading
// line or the record of an answer line (null for a heading).
template <class Visit>
void forEachLine(const querytable::RecordList& records, const Visit& visit) {
  std::optional<querytable::Section> section;
  const querytable::Scope* scope = nullptr;
  for (const querytable::Record& record : records) {
    if (record.section != section) {
      section = record.section;
      scope = nullptr;
      visit(0, std::string(querytable::sectionName(record.section)), nullptr);
    }
    // Headings for the levels where this record's entity parts from the previous one.
    std::size_t common = 0;
    if (scope != nullptr && *scope == record.scope) common = scope->size();  // one entity's
    while (scope != nullptr && common < scope->size() && common < record.scope.size() &&
           (*scope)[common] == record.scope[common]) {
      ++common;
    }
    for (std::size_t level = common; level < record.scope.size(); ++level) {
      visit(level + 1, scopeHeading(record.scope[level]), nullptr);
    }
    scope = &record.scope;
    visit(record.scope.size() + 1, std::string(), &record);
  }
}

// The lines are made twice, once to find the column of the answers and once to write them,
// so that the report is never held whole.
void writeText(std::ostream& out, const std::string& file, const querytable::RecordList& records,
               const Causes& causes) {
  std::size_t width = 0;
  forEachLine(records,
              [&](std::size_t depth, const std::string&, const querytable::Record* record) {
                if (record != nullptr)
                  width = std::max(width, depth * kIndent + labelLength(*record));
              });
  out << "Set-up " << file << "\n";
  // Each line made in one string, which keeps its room from line to line, and written at once.
  std::string line;
  forEachLine(records,
              [&](std::size_t depth, const std::string& heading, const querytable::Record* record) {
                line.clear();
                if (record == nullptr && depth == 0) line += '\n';
                line.append(depth * kIndent, ' ');
                if (record == nullptr) {
                  line += heading;
                } else {
                  const std::size_t start = line.size();
                  appendLabel(line, *record);
                  line.append(width - depth * kIndent - (line.size() - start) + 2, ' ');
                  appendValue(line, *record, causes);
                }
                line += '\n';
                out.write(line.data(), static_cast<std::streamsize>(line.size()));
              });
}

// The records of one entity that share their leading arguments, which the group names once.
bool sameGroup(const querytable::Record& record, const querytable::Record& other) {
  return record.section == other.section && record.scopedArguments == other.scopedArguments &&
         record.scope == other.scope;
}

// {"section", "scope", "arguments" (those the scope names), "records": [...]}, in walk order.
// One record a line, written as it is made, so that the largest set-up is never held twice as
// a document: "jq ." indents it for a reader.
void writeJsonReport(std::ostream& out, const ReportOptions& options,
                     const querytable::RecordList& records, const Causes& causes,
                     const std::vector<std::string>& unread) {
  out << "{\"file\":" << compactJson(options.input.file) << ",\"version\":" << compactJson(kVersion)
      << ",\"groups\":[";
  const querytable::Record* group = nullptr;
  for (const querytable::Record& record : records) {
    if (group == nullptr || !sameGroup(*group, record)) {
      const std::vector<std::string> named(record.arguments.begin(),
                                           record.arguments.begin() + record.scopedArguments);
      out << (group == nullptr ? "\n" : "]},\n")
          << "{\"section\":" << compactJson(querytable::sectionName(record.section))
          << ",\"scope\":" << compactJson(scopeJson(record.scope))
          << ",\"arguments\":" << compactJson(named) << ",\"records\":[\n";
      group = &record;
    } else {
      out << ",\n";
    }
    Json json = recordJson(record);
    if (const diagnostics::AnswerCause* why = causes.answers.of(record)) {
      json["cause"] = causeJson(*why);
    }
    if (const diagnostics::Diagnostic* cause = causes.of(record)) {
      json["diagnostic"] = diagnostics::diagnosticJson(causes.file, *cause);
    }
    out << compactJson(json);
  }
  out << (group == nullptr ? "\n]" : "]}\n]");
  if (options.unread) out << ",\"unread\":" << compactJson(unread);
  out << "}\n";
}

}  // namespace

int runReport(const ReportOptions& options, std::ostream& out, std::ostream& err) {
  vorn::SourceMap source;
  if (!loadSetup(options.input, err, &source)) return kExitUsage;
  const querytable::SetupRecords setup;
  // Causes are traced only when something fails, so that a clean report costs no more.
  const bool failed =
      std::any_of(setup.records().begin(), setup.records().end(),
                  [](const querytable::Record& record) { return bool(record.error); });
  const diagnostics::Findings findings =
      failed ? diagnostics::diagnose(setup, source) : diagnostics::Findings{};
  const Causes causes{source, diagnostics::CauseFinder(source), source.sourceName(),
                      diagnostics::causesByCall(findings)};
  std::vector<std::string> unread;
  if (options.unread) unread = unreadKeyPaths(diagnostics::checkTree(source, setup).unknown);
  if (options.format == Format::Json) {
    writeJsonReport(out, options, setup.records(), causes, unread);
  } else {
    writeText(out, options.input.file, setup.records(), causes);
    if (options.unread) {
      out << "\nKeys that no query reads\n";
      for (const std::string& path : unread) {
        out << std::string(kIndent, ' ') << vorn::escapedText(path) << "\n";
      }
    }
  }
  return kExitSuccess;
}

}  // namespace cosim::tool
