/*
 * Defines the exception that refuseSettingString throws; the message goes to std::runtime_error,
 * the key and value into the object.
 */
#include <string>
#include <utility>

#include "cosim/SettingString.h"

namespace vorn {

UnsupportedSettingString::UnsupportedSettingString(const std::string& message, std::string key,
                                                   std::string value)
    : std::runtime_error(message), _key(std::move(key)), _value(std::move(value)) {}

UnsupportedSettingString::~UnsupportedSettingString() = default;

}  // namespace vorn
