// query: one query by name, with its arguments from the command line.

#include <exception>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "cosim-settings/Commands.h"
#include "cosim-settings/JsonOutput.h"
#include "query-table/QueryTable.h"

namespace cosim::tool {

namespace {

// The row for the name and count, or null after telling the user what the name takes.
const querytable::Query* chooseQuery(const QueryOptions& options, std::ostream& err) {
  const std::vector<const querytable::Query*> rows = querytable::findQueries(options.name);
  if (rows.empty()) {
    err << "unknown query \"" << options.name << "\"; closest:";
    for (std::string_view name : querytable::closestQueryNames(options.name)) err << " " << name;
    err << "\n";
    return nullptr;
  }
  // Null here means that the name exists but no row of it fits the arguments.
  if (const querytable::Query* row = querytable::resolveQuery(options.name, options.arguments)) {
    return row;
  }
  if (rows.size() == 1) {
    try {
      // Called for the message of its ArgumentError, not for an answer: no set-up has been loaded
      // at this point.
      querytable::ask(*rows.front(), options.arguments);
    } catch (const querytable::ArgumentError& error) {
      err << error.what() << "\n";
    }
    return nullptr;
  }
  // Several rows share the name, so all their signatures are listed, joined by "or".
  err << options.name << " takes";
  for (std::size_t i = 0; i < rows.size(); ++i)
    err << (i == 0 ? " " : " or ") << querytable::signature(*rows[i]);
  err << "\n";
  return nullptr;
}

}  // namespace

int runQuery(const QueryOptions& options, std::ostream& out, std::ostream& err) {
  // Chosen before loading, so a wrong name or argument count is reported without reading the file.
  const querytable::Query* query = chooseQuery(options, err);
  if (query == nullptr) return kExitUsage;
  if (!loadSetup(options.input, err)) return kExitUsage;

  querytable::Answer answer;
  try {
    // An ArgumentError is a usage mistake; any other exception means the query failed on this
    // set-up, which gives kExitProblems.
    answer = querytable::ask(*query, options.arguments);
  } catch (const querytable::ArgumentError& error) {
    err << error.what() << "\n";
    return kExitUsage;
  } catch (...) {
    // current_exception holds the error only while this handler runs.
    const querytable::QueryError error = querytable::describeError(std::current_exception());
    if (options.format == Format::Json) {
      writeJson(
          out,
          {{"query", query->name}, {"arguments", options.arguments}, {"error", errorJson(error)}});
    }
    // Written in JSON format too, so "out" carries the document and "err" the message.
    err << error.message << "\n";
    return kExitProblems;
  }

  const bool isDefault = querytable::isDefaultAnswer(*query, options.arguments, answer);
  if (options.format == Format::Json) {
    writeJson(out, {{"query", query->name},
                    {"arguments", options.arguments},
                    {"answer", answerJson(answer)},
                    {"default", isDefault}});
  } else {
    const std::string text = querytable::plainAnswerText(answer);
    out << text;
    // A list answer with empty text prints nothing, so a script reading lines sees zero names, not
    // one empty name. An empty string answer still gets its newline.
    if (!text.empty() || !std::holds_alternative<std::vector<std::string>>(answer)) out << "\n";
  }
  return kExitSuccess;
}

}  // namespace cosim::tool
