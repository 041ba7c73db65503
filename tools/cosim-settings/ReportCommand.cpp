// report: every answer of the set-up, grouped by entity, one aligned column of answers.

#include <algorithm>
#include <cstddef>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "Commands.h"
#include "Diagnose.h"
#include "DiagnosticJson.h"
#include "DiagnosticText.h"
#include "JsonOutput.h"
#include "SetupWalk.h"
#include "UnreadKeys.h"
#include "cosim/Version.h"

namespace cosim::tool {

namespace {

constexpr std::size_t kIndent = 2;

struct Line {
  std::size_t depth;
  std::string label;
  std::optional<std::string> value;  // empty for a heading
};

std::string scopeHeading(const catalog::ScopeEntry& entry) {
  std::string heading(catalog::entityKindName(entry.kind));
  if (!entry.name.empty()) heading += " " + entry.name;
  return heading;
}

// The query name, with the arguments that its entity heading does not already name.
std::string recordLabel(const catalog::Record& record) {
  std::string label(record.query->name);
  if (record.scopedArguments < record.arguments.size()) {
    label += "(";
    for (std::size_t i = record.scopedArguments; i < record.arguments.size(); ++i) {
      if (i > record.scopedArguments) label += ", ";
      label += record.arguments[i];
    }
    label += ")";
  }
  return label;
}

// The place and cause of each failing answer, where check finds one.
struct Causes {
  std::string file;
  std::map<std::string, const diagnostics::Diagnostic*> byCall;

  const diagnostics::Diagnostic* of(const catalog::Record& record) const {
    const auto found = byCall.find(diagnostics::callText(record));
    return found == byCall.end() ? nullptr : found->second;
  }
};

std::string recordValue(const catalog::Record& record, const Causes& causes) {
  if (!record.answer) {
    const diagnostics::Diagnostic* cause = causes.of(record);
    return "error: " + (cause != nullptr ? diagnostics::locatedMessage(causes.file, *cause)
                                         : record.error->message);
  }
  std::string value = catalog::answerText(*record.answer);
  if (record.isDefault) value += "  (default)";
  return value;
}

std::vector<Line> reportLines(const std::vector<catalog::Record>& records, const Causes& causes) {
  std::vector<Line> lines;
  std::optional<catalog::Section> section;
  std::vector<catalog::ScopeEntry> scope;
  for (const catalog::Record& record : records) {
    if (record.section != section) {
      section = record.section;
      scope.clear();
      lines.push_back({0, std::string(catalog::sectionName(record.section)), std::nullopt});
    }
    // Headings for the levels where this record's entity parts from the previous one.
    std::size_t common = 0;
    while (common < scope.size() && common < record.scope.size() &&
           scope[common] == record.scope[common]) {
      ++common;
    }
    for (std::size_t level = common; level < record.scope.size(); ++level) {
      lines.push_back({level + 1, scopeHeading(record.scope[level]), std::nullopt});
    }
    scope = record.scope;
    lines.push_back({record.scope.size() + 1, recordLabel(record), recordValue(record, causes)});
  }
  return lines;
}

void writeText(std::ostream& out, const std::string& file,
               const std::vector<catalog::Record>& records, const Causes& causes) {
  const std::vector<Line> lines = reportLines(records, causes);
  std::size_t width = 0;
  for (const Line& line : lines) {
    if (line.value) width = std::max(width, line.depth * kIndent + line.label.size());
  }
  out << "Set-up " << file << "\n";
  for (const Line& line : lines) {
    const std::string indent(line.depth * kIndent, ' ');
    if (!line.value) {
      if (line.depth == 0) out << "\n";
      out << indent << line.label << "\n";
      continue;
    }
    const std::size_t used = line.depth * kIndent + line.label.size();
    out << indent << line.label << std::string(width - used + 2, ' ') << *line.value << "\n";
  }
}

}  // namespace

int runReport(const ReportOptions& options, std::ostream& out, std::ostream& err) {
  vorn::SourceMap source;
  if (!loadSetup(options.input, err, &source)) return kExitUsage;
  const catalog::SetupRecords setup;
  // Causes are traced only when something fails, so that a clean report costs no more.
  const bool failed = std::any_of(setup.records().begin(), setup.records().end(),
                                  [](const catalog::Record& record) { return bool(record.error); });
  const diagnostics::Findings findings =
      failed ? diagnostics::diagnose(setup, source) : diagnostics::Findings{};
  const Causes causes{source.sourceName(), diagnostics::causesByCall(findings)};
  std::vector<std::string> unread;
  if (options.unread) unread = unreadKeyPaths(settings::findUnknownKeys());
  if (options.format == Format::Json) {
    Json records = Json::array();
    for (const catalog::Record& record : setup.records()) {
      Json json = recordJson(record);
      if (const diagnostics::Diagnostic* cause = causes.of(record)) {
        json["diagnostic"] = diagnostics::diagnosticJson(causes.file, *cause);
      }
      records.push_back(std::move(json));
    }
    Json document = {{"file", options.input.file}, {"version", kVersion}, {"records", records}};
    if (options.unread) document["unread"] = unread;
    writeJson(out, document);
  } else {
    writeText(out, options.input.file, setup.records(), causes);
    if (options.unread) {
      out << "\nKeys that no query reads\n";
      for (const std::string& path : unread) out << std::string(kIndent, ' ') << path << "\n";
    }
  }
  return kExitSuccess;
}

}  // namespace cosim::tool
