#pragma once
// Opening settings files by name, the same on every system.

#include <cstdio>
#include <string>

namespace vorn::settings {

/// Opens "path", a UTF-8 name, to read its bytes: on Windows through the wide-character API,
/// so that a name in any script opens. Null, with errno set, when it cannot be opened.
std::FILE* openForReading(const std::string& path);

/// Standard input, set on Windows to binary mode, so that its bytes arrive as sent: line
/// ends are not rewritten and Ctrl-Z does not end it.
std::FILE* binaryStandardInput();

}  // namespace vorn::settings
