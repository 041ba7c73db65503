#pragma once
// The subcommands of cosim-settings, each a function from its options to an exit status,
// writing its output to "out" and its errors to "err".

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "Diagnostic.h"
#include "vorn/SourceMap.h"

namespace cosim::tool {

/// 0: done, and for check no problems; 1: problems found, or the query threw; 2: the file
/// cannot be loaded or the command line is wrong.
constexpr int kExitSuccess = 0;
constexpr int kExitProblems = 1;
constexpr int kExitUsage = 2;

enum class Format { Text, Json, Sarif };

struct ReportOptions {
  std::string file;
  Format format = Format::Text;
};

struct CheckOptions {
  std::string file;
  bool strict = false;
  /// One line per failing query instead of one diagnostic per cause.
  bool byQuery = false;
  Format format = Format::Text;
  bool color = false;
};

struct QueryOptions {
  std::string file;
  std::string name;
  std::vector<std::string> arguments;
  Format format = Format::Text;
};

int runReport(const ReportOptions& options, std::ostream& out, std::ostream& err);
int runCheck(const CheckOptions& options, std::ostream& out, std::ostream& err);
int runQuery(const QueryOptions& options, std::ostream& out, std::ostream& err);
int runGraph(const std::string& file, std::ostream& out, std::ostream& err);
int runDump(const std::string& file, std::ostream& out, std::ostream& err);

/// Loads "file" ("-" for standard input) into the settings tree, recording where each
/// setting was written when given a "source" map. On failure writes the message to "err"
/// and returns false.
bool loadSetup(const std::string& file, std::ostream& err, vorn::SourceMap* source = nullptr);

/// Loads "file" as loadSetup does, recording in "source" where each setting was written.
/// Returns the load error as findings, or nothing when the file loaded.
std::optional<diagnostics::Findings> loadSetupWithSourceMap(const std::string& file,
                                                            vorn::SourceMap& source);

}  // namespace cosim::tool
