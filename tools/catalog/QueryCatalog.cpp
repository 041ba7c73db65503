/*
 * Looks up queries by name, picks the overload that suits the text arguments, runs it, and tells
 * whether its answer is a default. All lookups walk the one table behind queries() and return
 * pointers into it, so callers own nothing. A caller typically goes from resolveQuery to ask, then
 * hands the same query and arguments with the answer to isDefaultAnswer. For a name that is not
 * found, closestQueryNames ranks the known names by edit distance.
 */
#include "QueryCatalog.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "vorn/Database.h"

namespace cosim::catalog {

namespace {

// Only sides and participant types can fail to read; any other kind accepts every text. The parsed
// value is dropped, and exceptions other than ArgumentError pass through.
bool readsAs(ArgumentKind kind, const std::string& text) {
  try {
    if (kind == ArgumentKind::Side) parseSide(text);
    if (kind == ArgumentKind::ParticipantType) parseParticipantType(text);
    return true;
  } catch (const ArgumentError&) {
    return false;
  }
}

}  // namespace

// Counts single-character insertions, deletions and replacements, ignoring case, with two rows in
// place of a full matrix. For "ab" and "b" the rows are 0 1, then 1 1, then 2 1, so the distance
// is 1.
std::size_t editDistance(std::string_view a, std::string_view b) {
  std::vector<std::size_t> previous(b.size() + 1);
  std::vector<std::size_t> current(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) previous[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    current[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      // The cast matters: tolower is undefined for negative values, which a plain char can hold.
      const bool same = std::tolower(static_cast<unsigned char>(a[i - 1])) ==
                        std::tolower(static_cast<unsigned char>(b[j - 1]));
      current[j] =
          std::min({previous[j] + 1, current[j - 1] + 1, previous[j - 1] + (same ? 0 : 1)});
    }
    // After the swap the finished row is in previous, hence the return from there; with an empty a
    // it is still the first row, giving the length of b.
    std::swap(previous, current);
  }
  return previous[b.size()];
}

std::vector<const Query*> findQueries(std::string_view name) {
  std::vector<const Query*> found;
  for (const Query& query : queries()) {
    if (query.name == name) found.push_back(&query);
  }
  return found;
}

// The kinds have to match in number and order; null means no such overload.
const Query* findQuery(std::string_view name, const std::vector<ArgumentKind>& kinds) {
  for (const Query* query : findQueries(name)) {
    if (query->arguments == kinds) return query;
  }
  return nullptr;
}

const Query* resolveQuery(std::string_view name, const Arguments& arguments) {
  const Query* chosen = nullptr;
  // Below the -1 of a row that does not fit, so such a row is still chosen when it is the only one
  // with the right argument count, and its own parsing can then report the error.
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
    // Strictly greater, so the earlier row in the table wins a tie. For getRegionDiscretization, a
    // second argument that reads as a side gives the side row 1 against 0 for the region row;
    // otherwise it gets -1 and the region row wins.
    if (fit > chosenFit) {
      chosen = query;
      chosenFit = fit;
    }
  }
  return chosen;
}

std::vector<std::string_view> closestQueryNames(std::string_view name, std::size_t count) {
  std::vector<std::pair<std::size_t, std::string_view>> ranked;
  for (const Query& query : queries()) {
    // Overloads share a name, which should be suggested once.
    const bool seen = std::any_of(ranked.begin(), ranked.end(),
                                  [&](const auto& entry) { return entry.second == query.name; });
    if (!seen) ranked.emplace_back(editDistance(name, query.name), query.name);
  }
  // Stable, so names at equal distance stay in table order.
  std::stable_sort(ranked.begin(), ranked.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::string_view> names;
  for (std::size_t i = 0; i < ranked.size() && i < count; ++i) names.push_back(ranked[i].second);
  return names;
}

std::string signature(const Query& query) {
  std::string text(query.name);
  text += "(";
  for (std::size_t i = 0; i < query.arguments.size(); ++i) {
    if (i > 0) text += ", ";
    text += argumentKindName(query.arguments[i]);
  }
  return text + ")";
}

// Checks the count first, because the adapters get the arguments as a plain list.
Answer ask(const Query& query, const Arguments& arguments) {
  if (arguments.size() != query.arguments.size()) {
    throw ArgumentError(std::string(query.name) + " takes " +
                        std::to_string(query.arguments.size()) + " argument" +
                        (query.arguments.size() == 1 ? "" : "s") + ": " + signature(query));
  }
  return query.ask(arguments);
}

bool isDefaultAnswer(const Query& query, const Arguments& arguments, const Answer& answer) {
  const DefaultRule& rule = query.defaultRule;
  // The count is checked before the rule runs, since its functions index the arguments directly.
  if (!rule.key || arguments.size() != query.arguments.size()) return false;
  if (rule.answer && !(*rule.answer == answer)) return false;
  if (rule.applies && !rule.applies(arguments)) return false;
  // An absent key is what makes the answer a default; a stored value equal to the default gives
  // false.
  return !Database().exists(rule.key(arguments));
}

}  // namespace cosim::catalog
