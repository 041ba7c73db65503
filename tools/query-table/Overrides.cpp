// Whether an override holds in the current tree, told by the query that decides it.

#include <string_view>
#include <variant>

#include "cosim/AnswerOverrides.h"
#include "query-table/QueryTable.h"

namespace cosim::querytable {

bool overrideHolds(const settings::AnswerOverride& override) {
  if (override.decidingQuery.empty()) return false;
  const Query* query = findQuery(override.decidingQuery, {});
  if (query == nullptr) return false;
  try {
    const Answer answer = query->ask({});
    return std::holds_alternative<bool>(answer) && std::get<bool>(answer);
  } catch (...) {
    // A set-up that cannot tell is no set-up that the override holds in.
    return false;
  }
}

const settings::AnswerOverride* holdingOverride(std::string_view name) {
  for (const settings::AnswerOverride& override : settings::answerOverrides()) {
    if (settings::overriddenQuery(override, name) != nullptr && overrideHolds(override)) {
      return &override;
    }
  }
  return nullptr;
}

}  // namespace cosim::querytable
