#pragma once
// The overrides: facts of a set-up that replace the answers of queries whatever those queries'
// own settings say. Each rule is one COSIM_OVERRIDE row of cosim/Queries.def with its
// COSIM_OVERRIDES rows; the catalogue's read conditions, the walk of report and check, the
// causes of the answers and check's warnings for values that the run ignores all take it from
// there. The query bodies carry out the same rules, and a test holds them to the rows.

#include <string_view>
#include <vector>

#include "cosim/SettingsCatalogue.h"

namespace cosim::settings {

/// What an override makes of one query.
struct OverriddenQuery {
  std::string_view query;
  /// The answer that the query then gives, as a report writes it ("1.0", "None"); empty when
  /// the run does not ask the query at all.
  std::string_view answer;
};

struct AnswerOverride {
  /// Its name in the description: "AllServed", "OptimizedOneWay", "Steady", "Suppressed".
  std::string_view name;
  /// What holds, for a reader: "every interface is served by a server".
  std::string_view reason;
  /// The same in a few words, after "not asked: " ("steady analysis").
  std::string_view brief;
  /// The query without arguments whose answer true makes the override hold in a run
  /// ("isOptimizedOneWay"); empty for an override of one entity, which the listings apply.
  std::string_view decidingQuery;
  /// The setting that decides it, where one does: the override holds when the test passes. A
  /// key read only without the override has the test turned round in its read condition. No
  /// key where no one setting decides it (every interface served).
  SettingTest when;
  /// The setting that a reader is shown as the override: the deciding setting, or the
  /// directory of what decides it (the interfaces).
  std::string_view shownAt;
  /// For an override of one entity, the entity's directory as a pattern: no key below it is
  /// read, but the deciding setting itself.
  std::string_view entity;
  /// The queries whose answers it replaces.
  std::vector<OverriddenQuery> queries;
};

/// Every override, in the order in which the queries test them: the first that holds decides
/// (a fully served analysis has 0 iterations, also when it is optimized one-way).
const std::vector<AnswerOverride>& answerOverrides();

/// The override named "name". Throws std::logic_error for a name that no row has.
const AnswerOverride& answerOverride(std::string_view name);

/// What "override" makes of "query", or null when it leaves the query alone.
const OverriddenQuery* overriddenQuery(const AnswerOverride& override, std::string_view query);

}  // namespace cosim::settings
