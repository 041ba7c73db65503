#pragma once
// What a query's error is about, from the data its exception carries: the missing key, the
// key whose value has another type, or the key whose setting string was refused.

#include <optional>
#include <string>

#include "query-table/QueryTable.h"

namespace cosim::diagnostics {

struct StoreError {
  enum class Kind { Missing, WrongType, UnsupportedString };
  Kind kind;
  /// The full key: the missing item or directory, the value of the wrong type, or the
  /// refused string's key.
  std::string key;
  /// For a wrong type, the stored type names: "int", "string", "vector<string>", ...
  std::string expected;
  std::string found;
  /// For a refused string, the string.
  std::string value;
};

/// What "error" names as data, or none when its exception names no key.
std::optional<StoreError> readStoreError(const querytable::QueryError& error);

/// "an integer", "a real number", "a string", "true or false", "a list of strings", ...
std::string typeInWords(const std::string& storedType);

}  // namespace cosim::diagnostics
