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

void writeJson(std::ostream& out, const Json& document) {
  out << document.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << "\n";
}

}  // namespace cosim::tool
