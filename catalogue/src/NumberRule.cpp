// The number rule: a number is stored as the type that the catalogue gives its key, whether it
// was written as an integer or as a real.

#include <cmath>
#include <limits>
#include <string>

#include "cosim/SettingsCatalogue.h"
#include "vorn/Database.h"

namespace cosim::settings {

NumberKind numberKindAt(std::string_view path) {
  // Relative keys resolve under the root, as the store's root handle reads them.
  const SettingKey* known = !path.empty() && path.front() == '/'
                                ? findSettingKey(path)
                                : findSettingKey("/" + std::string(path));
  if (known == nullptr) return NumberKind::AsGiven;
  if (known->kind == ValueKind::Double) return NumberKind::Real;
  if (known->kind == ValueKind::Int) return NumberKind::Integer;
  return NumberKind::AsGiven;
}

std::optional<int> integralInt(double value) {
  if (std::trunc(value) != value || value < std::numeric_limits<int>::min() ||
      value > std::numeric_limits<int>::max()) {
    return std::nullopt;
  }
  return static_cast<int>(value);
}

void setNumber(const std::string& key, int value) {
  if (numberKindAt(key) == NumberKind::Real) {
    Database().set(key, static_cast<double>(value));
  } else {
    Database().set(key, value);
  }
}

void setNumber(const std::string& key, double value) {
  if (numberKindAt(key) == NumberKind::Integer) {
    if (const std::optional<int> integer = integralInt(value)) {
      Database().set(key, *integer);
      return;
    }
  }
  Database().set(key, value);
}

}  // namespace cosim::settings
