#pragma once
// Answers, errors and walk records as JSON for scripts.

#include <nlohmann/json.hpp>

#include <ostream>

#include "QueryCatalog.h"
#include "SetupWalk.h"

namespace cosim::tool {

/// bool, number, string or array; an enumeration as {"name": ..., "value": ...}.
nlohmann::json answerJson(const catalog::Answer& answer);

/// {"type": ..., "message": ...}.
nlohmann::json errorJson(const catalog::QueryError& error);

/// The query, its arguments, and its answer with "default", or its error.
nlohmann::json recordJson(const catalog::Record& record);

/// Writes "document" indented, replacing bytes that are not UTF-8 instead of failing.
void writeJson(std::ostream& out, const nlohmann::json& document);

}  // namespace cosim::tool
