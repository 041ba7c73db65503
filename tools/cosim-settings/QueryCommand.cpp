// query: one query by name, with its arguments from the command line.

#include <exception>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "Commands.h"
#include "JsonOutput.h"
#include "QueryCatalog.h"

namespace cosim::tool {

namespace {

// The row for the name and count, or null after telling the user what the name takes.
const catalog::Query* chooseQuery(const QueryOptions& options, std::ostream& err) {
  const std::vector<const catalog::Query*> rows = catalog::findQueries(options.name);
  if (rows.empty()) {
    err << "unknown query \"" << options.name << "\"; closest:";
    for (std::string_view name : catalog::closestQueryNames(options.name)) err << " " << name;
    err << "\n";
    return nullptr;
  }
  if (const catalog::Query* row = catalog::resolveQuery(options.name, options.arguments)) {
    return row;
  }
  if (rows.size() == 1) {
    try {
      catalog::ask(*rows.front(), options.arguments);
    } catch (const catalog::ArgumentError& error) {
      err << error.what() << "\n";
    }
    return nullptr;
  }
  err << options.name << " takes";
  for (std::size_t i = 0; i < rows.size(); ++i)
    err << (i == 0 ? " " : " or ") << catalog::signature(*rows[i]);
  err << "\n";
  return nullptr;
}

}  // namespace

int runQuery(const QueryOptions& options, std::ostream& out, std::ostream& err) {
  const catalog::Query* query = chooseQuery(options, err);
  if (query == nullptr) return kExitUsage;
  if (!loadSetup(options.input, err)) return kExitUsage;

  catalog::Answer answer;
  try {
    answer = catalog::ask(*query, options.arguments);
  } catch (const catalog::ArgumentError& error) {
    err << error.what() << "\n";
    return kExitUsage;
  } catch (...) {
    const catalog::QueryError error = catalog::describeError(std::current_exception());
    if (options.format == Format::Json) {
      writeJson(
          out,
          {{"query", query->name}, {"arguments", options.arguments}, {"error", errorJson(error)}});
    }
    err << error.message << "\n";
    return kExitProblems;
  }

  const bool isDefault = catalog::isDefaultAnswer(*query, options.arguments, answer);
  if (options.format == Format::Json) {
    writeJson(out, {{"query", query->name},
                    {"arguments", options.arguments},
                    {"answer", answerJson(answer)},
                    {"default", isDefault}});
  } else {
    const std::string text = catalog::plainAnswerText(answer);
    out << text;
    if (!text.empty() || !std::holds_alternative<std::vector<std::string>>(answer)) out << "\n";
  }
  return kExitSuccess;
}

}  // namespace cosim::tool
