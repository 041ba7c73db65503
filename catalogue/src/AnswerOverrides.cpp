// Looking up the overrides that the description of the queries gives (SettingKeys.cpp).

#include "cosim/AnswerOverrides.h"

#include <stdexcept>
#include <string>
#include <string_view>

namespace cosim::settings {

const AnswerOverride& answerOverride(std::string_view name) {
  for (const AnswerOverride& override : answerOverrides()) {
    if (override.name == name) return override;
  }
  throw std::logic_error("no override named " + std::string(name));
}

const OverriddenQuery* overriddenQuery(const AnswerOverride& override, std::string_view query) {
  for (const OverriddenQuery& overridden : override.queries) {
    if (overridden.query == query) return &overridden;
  }
  return nullptr;
}

}  // namespace cosim::settings
