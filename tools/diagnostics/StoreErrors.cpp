/*
 * Sorts a query's error into one of three kinds by its exception type, keeping just the fields
 * that kind uses, and puts stored type names into words for messages.
 */
#include "diagnostics/StoreErrors.h"

#include <optional>
#include <string>

namespace cosim::diagnostics {

std::optional<StoreError> readStoreError(const querytable::QueryError& error) {
  if (error.key.empty()) return std::nullopt;
  if (error.type == "Database::NotFound") {
    return StoreError{StoreError::Kind::Missing, error.key, "", "", ""};
  }
  if (error.type == "Database::WrongType") {
    return StoreError{StoreError::Kind::WrongType, error.key, error.expected, error.found, ""};
  }
  // Whatever else names a key lands here. A new exception type that carries a key needs a branch
  // of its own above, or it is taken for a refused string.
  return StoreError{StoreError::Kind::UnsupportedString, error.key, "", "", error.value};
}

std::string typeInWords(const std::string& storedType) {
  if (storedType == "int") return "an integer";
  if (storedType == "double") return "a real number";
  if (storedType == "string") return "a string";
  if (storedType == "bool") return "true or false";
  if (storedType == "vector<string>") return "a list of strings";
  if (storedType == "vector<int>") return "a list of integers";
  if (storedType == "vector<double>") return "a list of real numbers";
  if (storedType == "Directory") return "an object";
  if (storedType == "link") return "a link";
  return storedType;
}

}  // namespace cosim::diagnostics
