#pragma once
// The text of a settings file, read within a size limit.

#include <cstddef>
#include <string>

#include "vorn/SettingsFile.h"

namespace vorn::settings {

using vorn::kStandardInputName;

/// The name that errors give the input at "path": kStandardInputName for "-", else "path".
inline std::string sourceNameOf(const std::string& path) {
  return path == "-" ? kStandardInputName : path;
}

/// The whole content of the file at "path" ("-" reads standard input). Throws
/// SettingsFileError when it cannot be read or holds more than "maxBytes": a regular file
/// is measured before it is read, and any input is read no further than one byte past the
/// limit.
std::string readInputFile(const std::string& path, std::size_t maxBytes);

/// The refusal of an input of more than "maxBytes"; "size" is its size where known, else 0.
[[noreturn]] void refuseOversizedInput(const std::string& sourceName, std::size_t size,
                                       std::size_t maxBytes);

}  // namespace vorn::settings
