/*
 * Gives C streams that deliver a file's or standard input's bytes untranslated, which on Windows
 * takes a wide name and a switch of mode.
 */
#include "FileInput.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <climits>
#endif

namespace vorn::settings {

#ifdef _WIN32

std::FILE* openForReading(const std::string& path) {
  // The conversion below takes its length as an int.
  if (path.size() > INT_MAX) {
    errno = ENAMETOOLONG;
    return nullptr;
  }
  const int size = static_cast<int>(path.size());
  const int wideSize =
      MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path.data(), size, nullptr, 0);
  // An empty path gives 0 too, without being malformed.
  if (wideSize == 0 && size > 0) {
    errno = EILSEQ;  // not UTF-8: no file has that name
    return nullptr;
  }
  std::wstring widePath(static_cast<std::size_t>(wideSize), L'\0');
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path.data(), size, widePath.data(), wideSize);
  return _wfopen(widePath.c_str(), L"rb");
}

std::FILE* binaryStandardInput() {
  // Text mode would turn "\r\n" into "\n" and stop at a Ctrl-Z byte.
  _setmode(_fileno(stdin), _O_BINARY);
  return stdin;
}

#else

std::FILE* openForReading(const std::string& path) { return std::fopen(path.c_str(), "rb"); }

std::FILE* binaryStandardInput() { return stdin; }

#endif

}  // namespace vorn::settings
