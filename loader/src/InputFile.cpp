#include "InputFile.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "vorn/SettingsFile.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>

#include "WideName.h"
#endif

namespace vorn::settings {
namespace {

constexpr std::size_t kChunkBytes = std::size_t{1} << 16;

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using OwnedFile = std::unique_ptr<std::FILE, FileCloser>;

// The size of a regular file, 0 for a pipe, a terminal or a device, whose size is known only
// once it has been read.
std::size_t regularFileSize(std::FILE* file) {
#ifdef _WIN32
  // The 64-bit form: the plain one holds no size past 2 GiB.
  struct _stat64 status {};
  if (_fstat64(_fileno(file), &status) != 0 || (status.st_mode & _S_IFMT) != _S_IFREG) return 0;
#else
  struct stat status {};
  if (fstat(fileno(file), &status) != 0 || !S_ISREG(status.st_mode)) return 0;
#endif
  return static_cast<std::size_t>(status.st_size);
}

// Opens "path", a UTF-8 name, to read its bytes: on Windows through the wide-character API,
// so that a name in any script opens. Null, with errno set, when it cannot be opened.
std::FILE* openForReading(const std::string& path) {
#ifdef _WIN32
  std::wstring widePath;
  return toWideName(path, widePath) ? _wfopen(widePath.c_str(), L"rb") : nullptr;
#else
  return std::fopen(path.c_str(), "rb");
#endif
}

// Standard input, set on Windows to binary mode, so that its bytes arrive as sent: line ends
// are not rewritten and Ctrl-Z does not end it.
std::FILE* binaryStandardInput() {
#ifdef _WIN32
  _setmode(_fileno(stdin), _O_BINARY);
#endif
  return stdin;
}

std::string readWithin(std::FILE* file, const std::string& sourceName, std::size_t maxBytes) {
  const std::size_t size = regularFileSize(file);
  if (size > maxBytes) refuseOversizedInput(sourceName, size, maxBytes);
  std::string text;
  text.reserve(size);
  // One byte past the limit tells an input of exactly "maxBytes" from a longer one.
  const std::size_t wanted = maxBytes + (maxBytes < text.max_size() ? 1 : 0);
  while (text.size() < wanted) {
    const std::size_t chunk = std::min(kChunkBytes, wanted - text.size());
    const std::size_t start = text.size();
    text.resize(start + chunk);
    const std::size_t count = std::fread(&text[start], 1, chunk, file);
    text.resize(start + count);
    if (count < chunk) break;
  }
  if (std::ferror(file) != 0) {
    const int systemError = errno;
    throw SettingsFileError::aboutWholeFile(
        sourceName, std::string("cannot read: ") + std::strerror(systemError), systemError);
  }
  if (text.size() > maxBytes) refuseOversizedInput(sourceName, 0, maxBytes);
  return text;
}

}  // namespace

void refuseOversizedInput(const std::string& sourceName, std::size_t size, std::size_t maxBytes) {
  const std::string limit = "the limit of " + std::to_string(maxBytes) + " bytes";
  throw SettingsFileError::aboutWholeFile(
      sourceName,
      (size > 0 ? "the file holds " + std::to_string(size) + " bytes, more than " + limit
                : "the input holds more than " + limit) +
          "; the limit can be raised");
}

std::string readInputFile(const std::string& path, std::size_t maxBytes) {
  if (path == "-") return readWithin(binaryStandardInput(), kStandardInputName, maxBytes);
  const OwnedFile file(openForReading(path));
  if (file == nullptr) {
    const int systemError = errno;
    throw SettingsFileError::aboutWholeFile(
        path, std::string("cannot open: ") + std::strerror(systemError), systemError);
  }
  return readWithin(file.get(), path, maxBytes);
}

}  // namespace vorn::settings
