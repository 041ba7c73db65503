#pragma once
// Answers, errors and walk records as JSON for scripts.

#include <cstddef>
#include <functional>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "diagnostics/AnswerCauses.h"
#include "query-table/QueryTable.h"
#include "query-table/SetupWalk.h"

namespace cosim::tool {

/// Keys in the order they are written: the query before its answer.
using Json = nlohmann::ordered_json;

/// bool, number, string or array; an enumeration as {"name": ..., "value": ...}.
Json answerJson(const querytable::Answer& answer);

/// {"type": ..., "message": ...}.
Json errorJson(const querytable::QueryError& error);

/// [{"kind": "interface", "name": "FSI"}, ...], outermost first.
Json scopeJson(const std::vector<querytable::ScopeEntry>& scope);

/// A record among the records of its entity: the query, the arguments after those that its
/// scope names (only where there are any), and the answer with "default", or the error.
Json recordJson(const querytable::Record& record);

/// {"kind": "set", "text": "set at f.json:9:5", "places": ["f.json:9:5"]}.
Json causeJson(const diagnostics::AnswerCause& cause);

/// "value" on one line without spaces, replacing bytes that are not UTF-8 instead of failing.
std::string compactJson(const Json& value);

/// Writes "document" indented, replacing bytes that are not UTF-8 instead of failing.
void writeJson(std::ostream& out, const Json& document);

/// An array of a document that is made an element at a time as it is written.
struct StreamedArray {
  /// The member of the document's top level that holds it, an empty array in the document.
  std::string key;
  std::size_t size;
  std::function<Json(std::size_t)> element;
};

/// As writeJson, byte for byte, with the arrays of "streamed" written an element at a time,
/// so that a file of many diagnostics is never held as one document.
void writeJson(std::ostream& out, const Json& document, const std::vector<StreamedArray>& streamed);

}  // namespace cosim::tool
