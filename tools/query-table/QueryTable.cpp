/*
 * Finds rows of the query table, checks a call against its row before running it, and tells
 * whether an answer was a default. Look-ups by name scan queries() in table order and hand out
 * pointers into that static table, which stay valid once it is built. For raw command-line
 * strings, resolveQuery picks the row, ask runs it, and isDefaultAnswer then judges the answer
 * with the same arguments.
 */
#include "query-table/QueryTable.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "cosim/Resemblance.h"
#include "vorn/Database.h"

namespace cosim::querytable {

namespace {

bool readsAs(ArgumentKind kind, const std::string& text) {
  try {
    // The parsed number is dropped, as only a throw matters. Text for a kind not tested here
    // passes, so "wall" reads as a region.
    if (kind == ArgumentKind::Side) parseSide(text);
    if (kind == ArgumentKind::ParticipantType) parseParticipantType(text);
    return true;
  } catch (const ArgumentError&) {
    return false;
  }
}

}  // namespace

std::vector<const Query*> findQueries(std::string_view name) {
  std::vector<const Query*> found;
  for (const Query& query : queries()) {
    if (query.name == name) found.push_back(&query);
  }
  return found;
}

const Query* findQuery(std::string_view name, const std::vector<ArgumentKind>& kinds) {
  for (const Query* query : findQueries(name)) {
    if (query->arguments == kinds) return query;
  }
  return nullptr;
}

const Query* resolveQuery(std::string_view name, const Arguments& arguments) {
  const Query* chosen = nullptr;
  // Lower than the -1 of a row that does not read, so such a row is still chosen when it is the
  // only one and its own parsing reports the bad argument.
  int chosenFit = -2;
  for (const Query* query : findQueries(name)) {
    if (query->arguments.size() != arguments.size()) continue;
    // Each side or type that reads as one counts for the row; one that does not rules the
    // row out, unless no other row is left.
    int fit = 0;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
      if (!readsAs(query->arguments[i], arguments[i])) {
        fit = -1;
        break;
      }
      if (query->arguments[i] == ArgumentKind::Side ||
          query->arguments[i] == ArgumentKind::ParticipantType) {
        ++fit;
      }
    }
    // Strictly greater, so the earlier row wins a tie. "FSI One" scores 1 on the side row and 0 on
    // the region row; "Fluid wall" scores -1 and 0.
    if (fit > chosenFit) {
      chosen = query;
      chosenFit = fit;
    }
  }
  return chosen;
}

std::vector<std::string_view> closestQueryNames(std::string_view name, std::size_t count) {
  std::vector<std::string> names;
  for (const Query& query : queries()) {
    if (std::find(names.begin(), names.end(), query.name) == names.end()) {
      names.emplace_back(query.name);
    }
  }
  std::vector<std::string_view> closest;
  for (const std::string& found : settings::closestNames(name, names, {}, count)) {
    // The result must outlive the local strings, so each view is taken from the table row again.
    closest.push_back(findQueries(found).front()->name);
  }
  return closest;
}

std::string signature(const Query& query) {
  std::string text(query.name);
  text += "(";
  for (std::size_t i = 0; i < query.arguments.size(); ++i) {
    if (i > 0) text += ", ";
    text += entityKindName(query.arguments[i]);
  }
  return text + ")";
}

Answer ask(const Query& query, const Arguments& arguments) {
  // The row's callable indexes its arguments without a check, so the count has to be settled
  // first.
  if (arguments.size() != query.arguments.size()) {
    throw ArgumentError(std::string(query.name) + " takes " +
                        std::to_string(query.arguments.size()) + " argument" +
                        (query.arguments.size() == 1 ? "" : "s") + ": " + signature(query));
  }
  return query.ask(arguments);
}

bool isDefaultAnswer(const Query& query, const Arguments& arguments, const Answer& answer) {
  const DefaultRule& rule = query.defaultRule;
  if (!rule.key || arguments.size() != query.arguments.size()) return false;
  if (rule.answer && !(*rule.answer == answer)) return false;
  // This may itself run a query, such as getMappingType, so the cheaper tests come first.
  if (rule.applies && !rule.applies(arguments)) return false;
  return !Database().exists(rule.key(arguments));
}

}  // namespace cosim::querytable
