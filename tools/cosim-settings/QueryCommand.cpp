// query: one query by name, with its arguments from the command line.

#include <exception>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "cosim-settings/Commands.h"
#include "cosim-settings/JsonOutput.h"
#include "diagnostics/AnswerCauses.h"
#include "diagnostics/DiagnosticText.h"
#include "query-table/QueryTable.h"
#include "query-table/SetupWalk.h"
#include "vorn/SourceMap.h"

namespace cosim::tool {

namespace {

// The row for the name and count, or null after telling the user what the name takes.
const querytable::Query* chooseQuery(const QueryOptions& options, std::ostream& err) {
  // A name can have several rows, one for each set of arguments it takes, so an unknown name and
  // unsuitable arguments are told apart here.
  const std::vector<const querytable::Query*> rows = querytable::findQueries(options.name);
  if (rows.empty()) {
    err << "unknown query \"" << options.name << "\"; closest:";
    for (std::string_view name : querytable::closestQueryNames(options.name)) err << " " << name;
    err << "\n";
    return nullptr;
  }
  if (const querytable::Query* row = querytable::resolveQuery(options.name, options.arguments)) {
    return row;
  }
  // With a single row there is no choice to explain, so the query is asked just for the
  // ArgumentError it raises, whose text is printed. An answer would be dropped: the result is null
  // either way.
  if (rows.size() == 1) {
    try {
      querytable::ask(*rows.front(), options.arguments);
    } catch (const querytable::ArgumentError& error) {
      err << error.what() << "\n";
    }
    return nullptr;
  }
  err << options.name << " takes";
  // Two rows give one line of the form "NAME takes SIGNATURE or SIGNATURE".
  for (std::size_t i = 0; i < rows.size(); ++i)
    err << (i == 0 ? " " : " or ") << querytable::signature(*rows[i]);
  err << "\n";
  return nullptr;
}

// Every row of the query table, as the command line names a query and its arguments.
int listQueries(Format format, std::ostream& out) {
  if (format == Format::Json) {
    Json rows = Json::array();
    for (const querytable::Query& query : querytable::queries()) {
      Json kinds = Json::array();
      for (querytable::ArgumentKind kind : query.arguments) {
        kinds.push_back(querytable::entityKindName(kind));
      }
      // A query without arguments still gets "arguments", as an empty array, so a script can read
      // the member in each row.
      rows.push_back({{"query", query.name}, {"arguments", std::move(kinds)}});
    }
    writeJson(out, {{"queries", std::move(rows)}});
    return kExitSuccess;
  }
  for (const querytable::Query& query : querytable::queries()) {
    out << querytable::signature(query) << "\n";
  }
  return kExitSuccess;
}

}  // namespace

int runQuery(const QueryOptions& options, std::ostream& out, std::ostream& err) {
  // Listing comes first because it needs neither a query name nor a settings file.
  if (options.list) return listQueries(options.format, out);
  // The query is chosen before the file is loaded, so a mistyped name is reported without reading
  // the set-up.
  const querytable::Query* query = chooseQuery(options, err);
  if (query == nullptr) return kExitUsage;
  vorn::SourceMap source;
  if (!loadSetup(options.input, err, &source)) return kExitUsage;

  querytable::Answer answer;
  // Unsuitable arguments are a usage error and leave standard output empty. Any other exception
  // counts as the set-up's own failure to answer: it becomes a QueryError, and the exit status is
  // kExitProblems.
  try {
    answer = querytable::ask(*query, options.arguments);
  } catch (const querytable::ArgumentError& error) {
    err << error.what() << "\n";
    return kExitUsage;
  } catch (...) {
    // std::current_exception gives the exception only while it is being handled, so this call has
    // to stay inside the catch block.
    const querytable::QueryError error = querytable::describeError(std::current_exception());
    if (options.format == Format::Json) {
      writeJson(
          out,
          {{"query", query->name}, {"arguments", options.arguments}, {"error", errorJson(error)}});
    }
    // The message goes to the error stream in both formats; in JSON it is also in the document on
    // standard output.
    err << error.message << "\n";
    return kExitProblems;
  }

  const settings::AnswerOverride* override = querytable::holdingOverride(query->name);
  // An answer held by an override is not reported as a default, and the comparison with the
  // default is then skipped.
  const bool isDefault =
      override == nullptr && querytable::isDefaultAnswer(*query, options.arguments, answer);
  // causeOf works on a record, so one is put together for this single query. The values are given
  // by position and must follow the order of Record's fields.
  const querytable::Record record{querytable::Section::Analysis,
                                  0,
                                  isDefault,
                                  query,
                                  override,
                                  {},
                                  querytable::SharedList<querytable::Arguments>(options.arguments),
                                  answer,
                                  {}};
  const std::optional<diagnostics::AnswerCause> cause = diagnostics::causeOf(record, source);
  if (options.format == Format::Json) {
    Json json = {{"query", query->name},
                 {"arguments", options.arguments},
                 {"answer", answerJson(answer)},
                 {"default", isDefault}};
    if (cause) json["cause"] = causeJson(*cause);
    writeJson(out, json);
  } else {
    const std::string text = querytable::plainAnswerText(answer);
    out << text;
    // An empty list prints nothing at all, so a script that counts lines gets 0, while an empty
    // string still prints its one empty line.
    if (!text.empty() || !std::holds_alternative<std::vector<std::string>>(answer)) out << "\n";
    // The answer alone on standard output, for scripts; its cause beside it for a person.
    if (cause && !cause->text.empty()) err << "(" << diagnostics::shown(cause->text) << ")\n";
  }
  return kExitSuccess;
}

}  // namespace cosim::tool
