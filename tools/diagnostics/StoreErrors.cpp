#include "StoreErrors.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace cosim::diagnostics {

namespace {

constexpr std::string_view kNotFound = "Exception: NotFound: ";
constexpr std::string_view kWrongType = "Exception: WrongType: ";
constexpr std::string_view kNoDirectory = "no such directory";

bool startsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// A key as the store names it: absolute, or relative to the handle's directory.
std::string fullKey(const std::string& directory, const std::string& key) {
  if (!key.empty() && key.front() == '/') return key;
  return (directory == "/" ? "" : directory) + "/" + key;
}

}  // namespace

std::optional<StoreError> readStoreError(const std::string& message) {
  const bool missing = startsWith(message, kNotFound);
  if (!missing && !startsWith(message, kWrongType)) return std::nullopt;
  const std::string body = message.substr(missing ? kNotFound.size() : kWrongType.size());
  const std::size_t at = body.rfind(" at ");
  if (at == std::string::npos) return std::nullopt;
  const std::string directory = body.substr(at + 4);
  const std::string what = body.substr(0, at);
  if (missing) {
    if (what == kNoDirectory) return StoreError{StoreError::Kind::Missing, directory, "", ""};
    // "find: KEY", "find<int>: KEY", "directory, find<int>: KEY".
    const std::size_t colon = what.find(": ");
    if (colon == std::string::npos || what.find("find") == std::string::npos) return std::nullopt;
    return StoreError{StoreError::Kind::Missing, fullKey(directory, what.substr(colon + 2)), "",
                      ""};
  }
  // "find<int>: KEY, found: string".
  const std::size_t open = what.find('<');
  const std::size_t close = what.find(">: ");
  const std::size_t found = what.rfind(", found: ");
  if (!startsWith(what, "find<") || close == std::string::npos || found == std::string::npos ||
      found < close) {
    return std::nullopt;
  }
  return StoreError{StoreError::Kind::WrongType,
                    fullKey(directory, what.substr(close + 3, found - close - 3)),
                    what.substr(open + 1, close - open - 1), what.substr(found + 9)};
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
