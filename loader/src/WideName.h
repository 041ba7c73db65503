#pragma once
// File names for the wide-character API of Windows, which opens a name in any script; the
// narrow one reads names in the ANSI code page.

#ifdef _WIN32

#include <string>

namespace vorn::settings {

/// "utf8" in UTF-16. False, with errno set to EILSEQ, when it is not UTF-8: no file has
/// such a name.
bool toWideName(const std::string& utf8, std::wstring& wide);

}  // namespace vorn::settings

#endif
