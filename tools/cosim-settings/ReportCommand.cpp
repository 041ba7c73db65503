// report: every answer of the set-up, grouped by entity, one aligned column of answers.

#include <algorithm>
#include <cstddef>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "Commands.h"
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

std::string recordValue(const catalog::Record& record) {
  if (!record.answer) return "error: " + record.error->message;
  std::string value = catalog::answerText(*record.answer);
  if (record.isDefault) value += "  (default)";
  return value;
}

std::vector<Line> reportLines(const std::vector<catalog::Record>& records) {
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
    lines.push_back({record.scope.size() + 1, recordLabel(record), recordValue(record)});
  }
  return lines;
}

void writeText(std::ostream& out, const std::string& file,
               const std::vector<catalog::Record>& records) {
  const std::vector<Line> lines = reportLines(records);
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
  if (!loadSetup(options.file, err)) return kExitUsage;
  const catalog::SetupRecords setup;
  std::vector<std::string> unread;
  if (options.unread) unread = unreadKeyPaths(settings::findUnknownKeys());
  if (options.format == Format::Json) {
    Json records = Json::array();
    for (const catalog::Record& record : setup.records()) records.push_back(recordJson(record));
    Json document = {{"file", options.file}, {"version", kVersion}, {"records", records}};
    if (options.unread) document["unread"] = unread;
    writeJson(out, document);
  } else {
    writeText(out, options.file, setup.records());
    if (options.unread) {
      out << "\nKeys that no query reads\n";
      for (const std::string& path : unread) out << std::string(kIndent, ' ') << path << "\n";
    }
  }
  return kExitSuccess;
}

}  // namespace cosim::tool
