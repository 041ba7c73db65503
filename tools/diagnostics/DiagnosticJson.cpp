/*
 * Turns findings into two JSON forms: a plain object for scripts and a SARIF log for result
 * viewers. diagnosticJson builds one entry and findingsJson gathers the entries with the file's
 * totals, while sarifJson walks the same findings on its own and makes results that point into a
 * rules table it writes first. Small helpers settle the special cases: no place, absent text,
 * standard input, and file names to escape as URIs. Members come out in the order written here,
 * because Json is the ordered type.
 */
#include "diagnostics/DiagnosticJson.h"

#include <cstdio>
#ifdef _WIN32
#include <algorithm>
#include <cctype>
#endif
#include <string>

#include "diagnostics/RuleRegistry.h"
#include "vorn/SettingsFile.h"

namespace cosim::diagnostics {

namespace {

Json placeOr(std::size_t value, const Diagnostic& diagnostic) {
  return diagnostic.line == 0 ? Json(nullptr) : Json(value);
}

Json optionalText(const std::optional<std::string>& text) {
  return text ? Json(*text) : Json(nullptr);
}

// A URI reference for a file name: unreserved bytes and "/" kept, the rest escaped. On
// Windows the separators are written as "/", and a path from a drive ("C:\\...") is a file URI.
std::string uriOf(const std::string& name) {
  std::string uri;
  std::string file = name;
#ifdef _WIN32
  std::replace(file.begin(), file.end(), '\\', '/');
  if (file.size() > 2 && std::isalpha(static_cast<unsigned char>(file[0])) != 0 && file[1] == ':' &&
      file[2] == '/') {
    uri = "file:///" + file.substr(0, 2);
    file.erase(0, 2);
  }
#endif
  for (const char c : file) {
    // Made unsigned because char may be signed: a byte such as 0xC3 would be negative and print as
    // more than two hex digits.
    const auto byte = static_cast<unsigned char>(c);
    if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
        (byte >= '0' && byte <= '9') || c == '-' || c == '.' || c == '_' || c == '~' || c == '/') {
      uri += c;
    } else {
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", byte);
      uri += escaped;
    }
  }
  return uri;
}

// A file by its relative URI reference; standard input, which has none, by a description.
Json artifactLocation(const std::string& file) {
  if (file == vorn::kStandardInputName) return {{"description", {{"text", "standard input"}}}};
  return {{"uri", uriOf(file)}};
}

// The message with its notes and fix, since a SARIF viewer shows the text alone.
std::string sarifText(const Diagnostic& diagnostic) {
  std::string text = diagnostic.message;
  for (const std::string& note : diagnostic.notes) text += "\nnote: " + note;
  if (diagnostic.suggestion) text += "\nhelp: did you mean \"" + *diagnostic.suggestion + "\"?";
  if (diagnostic.help) text += "\nhelp: " + *diagnostic.help;
  return text;
}

}  // namespace

Json diagnosticJson(const std::string& file, const Diagnostic& diagnostic) {
  return {{"severity", severityName(diagnostic.severity)},
          {"rule", ruleId(diagnostic.rule)},
          {"file", file},
          {"line", placeOr(diagnostic.line, diagnostic)},
          {"column", placeOr(diagnostic.column, diagnostic)},
          {"endLine", placeOr(diagnostic.endLine, diagnostic)},
          {"endColumn", placeOr(diagnostic.endColumn, diagnostic)},
          {"pointer", diagnostic.pointer},
          {"message", diagnostic.message},
          {"libraryMessage", diagnostic.libraryMessage},
          {"notes", diagnostic.notes},
          {"queries", diagnostic.queries},
          {"suggestion", optionalText(diagnostic.suggestion)},
          {"help", optionalText(diagnostic.help)}};
}

Json findingsJson(const Findings& findings, bool withDiagnostics) {
  // Started as an array because a default Json is null: a file with no diagnostics shows [] and
  // not null.
  Json diagnostics = Json::array();
  for (const Diagnostic& diagnostic : findings.diagnostics) {
    if (!withDiagnostics) break;
    diagnostics.push_back(diagnosticJson(findings.file, diagnostic));
  }
  return {{"file", findings.file},
          {"loaded", findings.loaded},
          {"diagnostics", diagnostics},
          {"errors", findings.count(Severity::Error)},
          {"warnings", findings.count(Severity::Warning)}};
}

Json sarifJson(const Findings& findings, const std::string& version) {
  Json rules = Json::array();
  for (const RuleEntry& entry : ruleRegistry()) {
    rules.push_back({{"id", entry.id},
                     {"shortDescription", {{"text", entry.summary}}},
                     {"fullDescription", {{"text", entry.explanation}}},
                     {"help", {{"text", entry.explanation}, {"markdown", entry.explanation}}},
                     {"helpUri", ruleHelpUri(entry.rule)},
                     {"defaultConfiguration", {{"level", severityName(entry.severity)}}}});
  }
  Json results = Json::array();
  for (const Diagnostic& diagnostic : findings.diagnostics) {
    Json location = {{"physicalLocation", {{"artifactLocation", artifactLocation(findings.file)}}}};
    // SARIF lines start at 1, so a diagnostic without a place gets no region and its result points
    // to the file as a whole. SARIF's endColumn is exclusive, as the one here is, so it needs no
    // shift.
    if (diagnostic.line > 0) {
      location["physicalLocation"]["region"] = {{"startLine", diagnostic.line},
                                                {"startColumn", diagnostic.column},
                                                {"endLine", diagnostic.endLine},
                                                {"endColumn", diagnostic.endColumn}};
    }
    if (!diagnostic.pointer.empty()) {
      // The outermost braces make a list of one object; with one pair fewer this would be a bare
      // object, where SARIF expects an array.
      location["logicalLocations"] = {{{"fullyQualifiedName", diagnostic.pointer}}};
    }
    // The index is a position in the rules array built above from ruleRegistry(), so allRules()
    // must keep the same order. The search ends only at a match: a diagnostic's rule must be
    // listed there.
    std::size_t ruleIndex = 0;
    while (allRules()[ruleIndex] != diagnostic.rule) ++ruleIndex;
    // The words of severityName serve as SARIF levels, so a new severity needs a word that SARIF
    // knows, such as "note".
    Json result = {{"ruleId", ruleId(diagnostic.rule)},
                   {"ruleIndex", ruleIndex},
                   {"level", severityName(diagnostic.severity)},
                   {"message", {{"text", sarifText(diagnostic)}}},
                   {"locations", {location}}};
    // Both members are written as soon as one has content, so either may be empty when properties
    // is present.
    if (!diagnostic.libraryMessage.empty() || !diagnostic.queries.empty()) {
      result["properties"] = {{"libraryMessage", diagnostic.libraryMessage},
                              {"queries", diagnostic.queries}};
    }
    results.push_back(std::move(result));
  }
  return {{"$schema", "https://json.schemastore.org/sarif-2.1.0.json"},
          {"version", "2.1.0"},
          {"runs",
           {{{"tool",
              {{"driver",
                {{"name", "cosim-settings"},
                 {"version", version},
                 {"informationUri", COSIM_SETTINGS_HOMEPAGE},
                 {"rules", rules}}}}},
             // Columns count characters, as the text output and the JSON output do.
             {"columnKind", "unicodeCodePoints"},
             {"results", results}}}}};
}

}  // namespace cosim::diagnostics
