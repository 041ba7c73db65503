#pragma once
// The subcommands of cosim-settings, each a function from its options to an exit status,
// writing its output to "out" and its errors to "err".

#include <iosfwd>
#include <string>
#include <vector>

namespace cosim::tool {

/// 0: done, and for check no problems; 1: problems found, or the query threw; 2: the file
/// cannot be loaded or the command line is wrong.
constexpr int kExitSuccess = 0;
constexpr int kExitProblems = 1;
constexpr int kExitUsage = 2;

enum class Format { Text, Json };

struct ReportOptions {
  std::string file;
  Format format = Format::Text;
  /// Also list the keys of the file that no query reads.
  bool unread = false;
};

struct CheckOptions {
  std::string file;
  bool strict = false;
  Format format = Format::Text;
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
/// "schema", when not empty, is written as the file's "$schema" member.
int runDump(const std::string& file, const std::string& schema, std::ostream& out,
            std::ostream& err);
int runSchema(std::ostream& out);
int runReference(std::ostream& out);
int runNew(const std::string& schema, std::ostream& out);

/// "settingsText" (a settings file as the writer writes it) with a leading "$schema" member
/// that names "schema".
std::string withSchemaMember(const std::string& settingsText, const std::string& schema);

/// Loads "file" ("-" for standard input) into the settings tree. On failure writes the
/// message to "err" and returns false.
bool loadSetup(const std::string& file, std::ostream& err);

}  // namespace cosim::tool
