#pragma once
// The subcommands of cosim-settings, each a function from its options to an exit status,
// writing its output to "out" and its errors to "err".

#include <cstddef>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "diagnostics/Diagnostic.h"
#include "diagnostics/RuleRegistry.h"
#include "vorn/SettingsFile.h"
#include "vorn/SourceMap.h"

namespace cosim::tool {

/// 0: done, and for check no problems; 1: problems found, or the query threw; 2: the file
/// cannot be loaded or the command line is wrong; 3: the output did not reach its
/// destination in full (a full disk, a closed stream, a settings file that cannot be
/// written), whatever the command found.
constexpr int kExitSuccess = 0;
constexpr int kExitProblems = 1;
constexpr int kExitUsage = 2;
constexpr int kExitOutputFailed = 3;

enum class Format { Text, Json, Sarif };

/// The settings file to load ("-" for standard input) and the size past which it is refused.
struct SettingsInput {
  std::string file;
  std::size_t maxBytes = vorn::kDefaultMaxSettingsFileBytes;
};

struct ReportOptions {
  SettingsInput input;
  Format format = Format::Text;
  /// Also list the keys of the file that no query reads.
  bool unread = false;
};

struct CheckOptions {
  SettingsInput input;
  bool strict = false;
  /// One line per failing query instead of one diagnostic per cause.
  bool byQuery = false;
  Format format = Format::Text;
  bool color = false;
  /// The severities chosen for rules ("unfed-input=off"), the last of a rule holding.
  std::vector<diagnostics::RuleChoice> rules;
  /// Apply the fixes that their rules mark safe (--fix); with "dryRun", show them instead.
  bool fix = false;
  bool dryRun = false;
  /// The process ends after check: the walk's records are left for its end to take back at
  /// once rather than freed one by one.
  bool leaveRecordsAtEnd = false;
};

struct QueryOptions {
  SettingsInput input;
  std::string name;
  std::vector<std::string> arguments;
  Format format = Format::Text;
  /// List every query with the kinds of its arguments, in place of asking one.
  bool list = false;
};

/// DOT as written, or a picture that Graphviz's dot renders from it.
enum class GraphFormat { Dot, Svg, Png };

struct GraphOptions {
  SettingsInput input;
  GraphFormat format = GraphFormat::Dot;
};

struct DumpOptions {
  SettingsInput input;
  std::string outputFile;  // empty: "out"
  std::string schema;      // when not empty, written as the file's "$schema" member
};

struct NewOptions {
  /// One of the kinds of StartingPoints.h: "fsi", "cht", "server", "one-way".
  std::string kind = "fsi";
  std::string schema;  // when not empty, written as the file's "$schema" member
};

/// Where format and set write: back to the file they read (standard output when that was
/// standard input), to "outputFile", or with "-" to standard output.
struct RewriteOptions {
  SettingsInput input;
  std::string outputFile;
};

struct FormatOptions {
  RewriteOptions file;
  /// Write nothing; exit 1 when the file is not in the one layout.
  bool check = false;
};

struct SetOptions {
  RewriteOptions file;
  /// A tree key, "/Settings/EndTime".
  std::string key;
  /// JSON, or a setting string as it is (a key that holds a string takes any text as one).
  std::string value;
};

/// Two settings files to compare; one of them may be standard input.
struct DiffOptions {
  SettingsInput before;
  SettingsInput after;
  Format format = Format::Text;
};

int runReport(const ReportOptions& options, std::ostream& out, std::ostream& err);
int runCheck(const CheckOptions& options, std::ostream& out, std::ostream& err);
/// check --fix: writes the file with its safe fixes applied and says what it changed; with
/// --dry-run prints them as a unified diff (exit 1 when there is one). Exit 0 when the fixed
/// file has no problem left, 1 when it has.
int runFix(const CheckOptions& options, std::ostream& out, std::ostream& err);
int runQuery(const QueryOptions& options, std::ostream& out, std::ostream& err);
int runGraph(const GraphOptions& options, std::ostream& out, std::ostream& err);
int runDump(const DumpOptions& options, std::ostream& out, std::ostream& err);
/// 0 when the two runs are the same, 1 when they differ, 2 when a file cannot be loaded.
int runDiff(const DiffOptions& options, std::ostream& out, std::ostream& err);
int runSchema(std::ostream& out);
int runReference(std::ostream& out);
/// The rules page, doc/rules.md.
int runRulesPage(std::ostream& out);
/// check --list-rules: each rule's id, default severity and summary, a line each.
int runListRules(std::ostream& out);
int runNew(const NewOptions& options, std::ostream& out);
/// 0 done (or, with check, formatted already), 1 not formatted (check), 2, 3.
int runFormat(const FormatOptions& options, std::ostream& out, std::ostream& err);
/// 0 done, 1 the new value refused by check's judgement of it, 2, 3.
int runSet(const SetOptions& options, std::ostream& out, std::ostream& err);

/// The byte order mark that the file of "input" starts with, or empty (also for standard
/// input, which is read once): format and set keep it.
std::string byteOrderMarkOf(const SettingsInput& input);

/// Writes "text" where "options" says, a file replaced at once as dump -o replaces it. On
/// failure says so on "err" and gives kExitOutputFailed.
int writeRewritten(const RewriteOptions& options, const std::string& text, std::ostream& out,
                   std::ostream& err);

/// "settingsText" (a settings file as the writer writes it) with a leading "$schema" member
/// that names "schema".
std::string withSchemaMember(const std::string& settingsText, const std::string& schema);

/// Loads the settings file of "input" into the settings tree, recording where each setting
/// was written when given a "source" map. On failure writes the message to "err" and returns
/// false.
bool loadSetup(const SettingsInput& input, std::ostream& err, vorn::SourceMap* source = nullptr);

/// Loads "input" as loadSetup does, recording in "source" where each setting was written.
/// Returns the load error as findings, or nothing when the file loaded.
std::optional<diagnostics::Findings> loadSetupWithSourceMap(const SettingsInput& input,
                                                            vorn::SourceMap& source);

/// "status", or kExitOutputFailed after a message on "err" when "out", once flushed, has
/// failed: the last step of every subcommand, help and version included.
int checkOutput(int status, std::ostream& out, std::ostream& err);

}  // namespace cosim::tool
