/*
 * Turns query answers, errors, scopes and walk records into ordered JSON values and writes them as
 * text. The builders nest: a record takes in its answer or its error, and the caller adds further
 * members before writing. Both forms of text replace bytes that are not UTF-8. The streaming
 * writer prints the document with empty arrays first, then copies that text out and fills each
 * array in as it goes.
 */
#include "cosim-settings/JsonOutput.h"

#include <string>
#include <type_traits>
#include <variant>
#include <vector>

namespace cosim::tool {

Json answerJson(const querytable::Answer& answer) {
  return std::visit(
      [](const auto& value) -> Json {
        using T = std::decay_t<decltype(value)>;
        // The branch must be chosen at compile time: the other alternatives of the variant convert
        // to Json by themselves and have no "name" or "value" to read.
        if constexpr (std::is_same_v<T, querytable::Enumeration>) {
          return {{"name", value.name}, {"value", value.value}};
        } else {
          return value;
        }
      },
      answer);
}

Json errorJson(const querytable::QueryError& error) {
  return {{"type", error.type}, {"message", error.message}};
}

Json scopeJson(const std::vector<querytable::ScopeEntry>& scope) {
  Json json = Json::array();
  for (const querytable::ScopeEntry& entry : scope) {
    json.push_back({{"kind", querytable::entityKindName(entry.kind)}, {"name", entry.name}});
  }
  return json;
}

Json recordJson(const querytable::Record& record) {
  Json json = {{"query", record.query->name}};
  // With three arguments of which the scope names one, "arguments" holds the last two; when the
  // scope names them all, the member is left out.
  if (record.scopedArguments < record.arguments.size()) {
    json["arguments"] = std::vector<std::string>(record.arguments.begin() + record.scopedArguments,
                                                 record.arguments.end());
  }
  if (record.answer) {
    json["answer"] = answerJson(*record.answer);
    json["default"] = record.isDefault;
  } else if (record.error) {
    json["error"] = errorJson(*record.error);
  }
  return json;
}

Json causeJson(const diagnostics::AnswerCause& cause) {
  return {{"kind", diagnostics::causeKindName(cause.kind)},
          {"text", cause.text},
          {"places", cause.places}};
}

std::string compactJson(const Json& value) {
  return value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

namespace {

// writeJson for streamed arrays relies on this step of two spaces, both in the text it searches
// for and in the closing bracket it writes.
std::string indented(const Json& value) {
  return value.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace

void writeJson(std::ostream& out, const Json& document) { out << indented(document) << "\n"; }

void writeJson(std::ostream& out, const Json& document,
               const std::vector<StreamedArray>& streamed) {
  // The document is written with each array empty, and each array's elements where its "[]"
  // stands: a member of the top level is on a line of its own, two spaces in, and a string
  // holds no line break, so each element's lines are its own dump four spaces in.
  const std::string text = indented(document);
  std::size_t written = 0;
  // The search goes forward only, from "written", so the arrays must be listed in the order of
  // their members in the document.
  for (const StreamedArray& array : streamed) {
    const std::string member = "\n  " + Json(array.key).dump() + ": []";
    const std::size_t at = text.find(member, written);
    if (at == std::string::npos) continue;
    // For the key "runs" the match is 13 characters long and its "[]" starts at offset 11.
    const std::size_t brackets = at + member.size() - 2;
    out.write(text.data() + written, static_cast<std::streamsize>(brackets - written));
    if (array.size == 0) {
      out << "[]";
    } else {
      out << "[";
      for (std::size_t i = 0; i < array.size; ++i) {
        std::string element = indented(array.element(i));
        // The search resumes 5 characters on, past the line break and the four spaces just put in.
        for (std::size_t line = element.find('\n'); line != std::string::npos;
             line = element.find('\n', line + 5)) {
          element.replace(line, 1, "\n    ");
        }
        out << (i == 0 ? "\n    " : ",\n    ") << element;
      }
      out << "\n  ]";
    }
    written = brackets + 2;
  }
  out.write(text.data() + written, static_cast<std::streamsize>(text.size() - written));
  out << "\n";
}

}  // namespace cosim::tool
