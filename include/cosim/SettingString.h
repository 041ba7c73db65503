#pragma once
// The setting strings that stand for enumerators in the settings tree, and the error of a
// string that its key does not accept.

#include <stdexcept>
#include <string>
#include <utility>

#include "cosim/Export.h"

namespace vorn {

/// A setting string that no entry of its table selects. what() is the query's message; the
/// key and the string are kept as they are, so that a caller need not read them back out of
/// the message. A type of the interface, as the enumerations are.
class VORN_COSIM_VISIBLE UnsupportedSettingString : public std::runtime_error {
 public:
  UnsupportedSettingString(const std::string& message, std::string key, std::string value)
      : std::runtime_error(message), _key(std::move(key)), _value(std::move(value)) {}

  /// The full key that the string was read from; empty when a conversion was given the
  /// string alone.
  const std::string& key() const noexcept { return _key; }
  const std::string& value() const noexcept { return _value; }

 private:
  std::string _key;
  std::string _value;
};

}  // namespace vorn

namespace cosim {

/// One enumerator and the exact setting string that selects it.
template <class Enum>
struct SettingString {
  Enum value;
  const char* text;
};

}  // namespace cosim
