#pragma once
// The store's errors read back into what they name: the missing key, or the key whose value
// has another type.

#include <optional>
#include <string>

namespace cosim::diagnostics {

struct StoreError {
  enum class Kind { Missing, WrongType };
  Kind kind;
  /// The full key: the missing item or directory, or the value of the wrong type.
  std::string key;
  /// For a wrong type, the stored type names: "int", "string", "vector<string>", ...
  std::string expected;
  std::string found;
};

/// The store error that the first line "message" of a Database::NotFound or
/// Database::WrongType reads as, or none for another text.
std::optional<StoreError> readStoreError(const std::string& message);

/// "an integer", "a real number", "a string", "true or false", "a list of strings", ...
std::string typeInWords(const std::string& storedType);

}  // namespace cosim::diagnostics
