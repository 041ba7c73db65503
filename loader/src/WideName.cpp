/*
 * Converts a UTF-8 name in two passes, one to measure and one to fill the string, reporting
 * failure through errno.
 */
#include "WideName.h"

#ifdef _WIN32

#include <windows.h>

#include <cerrno>
#include <climits>

namespace vorn::settings {

bool toWideName(const std::string& utf8, std::wstring& wide) {
  wide.clear();
  // The API returns 0 for a zero length too, which would read as malformed input below.
  if (utf8.empty()) return true;
  if (utf8.size() > INT_MAX) {
    errno = ENAMETOOLONG;
    return false;
  }
  const int size = static_cast<int>(utf8.size());
  const int wideSize =
      MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, nullptr, 0);
  if (wideSize == 0) {
    errno = EILSEQ;
    return false;
  }
  wide.resize(static_cast<std::size_t>(wideSize));
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, wide.data(), wideSize);
  return true;
}

}  // namespace vorn::settings

#endif
