// check: every failing query and every broken cross-reference of the set-up.

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

#include "Commands.h"
#include "CrossReferences.h"
#include "JsonOutput.h"
#include "SetupWalk.h"
#include "UnreadKeys.h"

namespace cosim::tool {

namespace {

std::string call(const catalog::Record& record) {
  std::string text(record.query->name);
  text += "(";
  for (std::size_t i = 0; i < record.arguments.size(); ++i) {
    if (i > 0) text += ", ";
    text += record.arguments[i];
  }
  return text + ")";
}

std::string counted(std::size_t count, const char* noun) {
  return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

}  // namespace

int runCheck(const CheckOptions& options, std::ostream& out, std::ostream& err) {
  if (!loadSetup(options.file, err)) return kExitUsage;
  const catalog::SetupRecords setup;
  std::vector<const catalog::Record*> failures;
  for (const catalog::Record& record : setup.records()) {
    if (record.error) failures.push_back(&record);
  }
  const std::vector<settings::UnknownKey> unknown = settings::findUnknownKeys();
  std::vector<Warning> warnings = crossReferenceWarnings(setup);
  const std::vector<Warning> misspelt = misspeltKeyWarnings(unknown);
  warnings.insert(warnings.end(), misspelt.begin(), misspelt.end());
  const std::size_t problems = failures.size() + (options.strict ? warnings.size() : 0);
  const int status = problems == 0 ? kExitSuccess : kExitProblems;

  if (options.format == Format::Json) {
    Json failed = Json::array();
    for (const catalog::Record* record : failures) {
      failed.push_back({{"query", record->query->name},
                        {"arguments", record->arguments},
                        {"error", errorJson(*record->error)}});
    }
    Json warned = Json::array();
    for (const Warning& warning : warnings) {
      warned.push_back({{"place", warning.place}, {"message", warning.message}});
    }
    writeJson(out, {{"file", options.file},
                    {"strict", options.strict},
                    {"errors", failed},
                    {"warnings", warned},
                    {"unread", unreadKeyPaths(unknown)},
                    {"problems", problems}});
    return status;
  }

  for (const catalog::Record* record : failures) {
    out << call(*record) << ": " << record->error->message << "\n";
  }
  for (const Warning& warning : warnings) {
    out << "warning: " << warning.place << ": " << warning.message << "\n";
  }
  if (const auto note = unreadKeysNote(unknown)) out << *note << "\n";
  out << counted(problems, "problem") << " (" << counted(failures.size(), "query error") << ", "
      << counted(warnings.size(), "warning") << (options.strict ? ", counted as problems" : "")
      << ")\n";
  return status;
}

}  // namespace cosim::tool
