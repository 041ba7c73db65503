#include "AtomicFile.h"

#include <atomic>
#include <cerrno>
#include <system_error>

#ifdef _WIN32
#include <windows.h>

#include <algorithm>

#include "WideName.h"
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#endif

namespace vorn::settings {
namespace {

[[noreturn]] void fail(std::error_code error, const std::string& what) {
  throw std::system_error(error, "writeSettingsFile: " + what);
}

[[noreturn]] void fail(int error, const std::string& what) {
  fail(std::error_code(error, std::generic_category()), what);
}

#ifdef _WIN32
constexpr const char* kSeparators = "/\\";
unsigned long processId() { return GetCurrentProcessId(); }
#else
constexpr const char* kSeparators = "/";
unsigned long processId() { return static_cast<unsigned long>(getpid()); }
#endif

// The directory part of "path", with its separator, or "" for a file in the working directory.
std::string directoryOf(const std::string& path) {
  const std::size_t slash = path.find_last_of(kSeparators);
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// A name no other writer in this process or another one picks at the same moment; the
// exclusive creation below makes sure of it.
std::string temporaryName(const std::string& path) {
  static std::atomic<unsigned long> counter{0};
  const std::string leaf = path.substr(directoryOf(path).size());
  return directoryOf(path) + "." + leaf + ".tmp-" + std::to_string(processId()) + "-" +
         std::to_string(counter++);
}

#ifdef _WIN32

[[noreturn]] void failWithLastError(const std::string& what) {
  fail(std::error_code(static_cast<int>(GetLastError()), std::system_category()), what);
}

bool writeAll(HANDLE file, std::string_view content) {
  while (!content.empty()) {
    const auto chunk = static_cast<DWORD>(std::min<std::size_t>(content.size(), 1U << 30));
    DWORD written = 0;
    if (!WriteFile(file, content.data(), chunk, &written, nullptr)) return false;
    content.remove_prefix(written);
  }
  return true;
}

}  // namespace

// The new file is renamed over the old one by MoveFileExW, which replaces it at once; write
// through, the rename reaches the disk before it returns. A symbolic link is replaced itself.
void replaceFileContent(const std::string& path, std::string_view content) {
  std::wstring widePath;
  if (!toWideName(path, widePath)) fail(errno, "cannot name " + path);
  std::string temporary;
  std::wstring wideTemporary;
  HANDLE file = INVALID_HANDLE_VALUE;
  for (int attempt = 0; file == INVALID_HANDLE_VALUE; ++attempt) {
    temporary = temporaryName(path);
    toWideName(temporary, wideTemporary);
    file = CreateFileW(wideTemporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE && (GetLastError() != ERROR_FILE_EXISTS || attempt == 100)) {
      failWithLastError("cannot create " + temporary);
    }
  }
  const auto abandon = [&](const std::string& what) {
    const DWORD error = GetLastError();
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    DeleteFileW(wideTemporary.c_str());
    SetLastError(error);
    failWithLastError(what);
  };
  if (!writeAll(file, content)) abandon("cannot write " + temporary);
  if (!FlushFileBuffers(file)) abandon("cannot flush " + temporary + " to the disk");
  const bool closed = CloseHandle(file);
  file = INVALID_HANDLE_VALUE;
  if (!closed) abandon("cannot close " + temporary);
  if (!MoveFileExW(wideTemporary.c_str(), widePath.c_str(),
                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    abandon("cannot rename " + temporary + " to " + path);
  }
}

#else

bool writeAll(int descriptor, std::string_view content) {
  while (!content.empty()) {
    const ssize_t written = write(descriptor, content.data(), content.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    content.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// The renamed entry reaches the disk with the directory; a file system that cannot sync a
// directory (EINVAL) has nothing more to do.
void syncDirectory(const std::string& path) {
  const std::string directory = directoryOf(path).empty() ? "." : directoryOf(path);
  const int descriptor = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) return;
  fsync(descriptor);
  close(descriptor);
}

// The file that "path" leads to: a symbolic link stays a link, and the file it names is
// replaced; a link that leads nowhere is replaced itself.
std::string fileBehind(const std::string& path) {
  struct stat status {};
  if (lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return path;
  char* resolved = realpath(path.c_str(), nullptr);
  if (resolved == nullptr) return path;
  std::string target(resolved);
  std::free(resolved);
  return target;
}

// A device, a FIFO or what a /proc/self/fd link leads to is written in place, as a shell's
// redirection writes it: renaming a new file over it would take its place, and a reader of
// the pipe or device would get nothing. A disk is not written on. Returns false when the node
// turned out a regular file after all, to be replaced as one.
bool writeInPlace(const std::string& path, const struct stat& node, std::string_view content) {
  if (S_ISBLK(node.st_mode)) {
    fail(ENOTSUP, "will not write a settings file onto the block device " + path);
  }
  // Not truncated on opening: a regular file found now instead is replaced, never cut.
  const int descriptor = open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (descriptor < 0) fail(errno, "cannot open " + path);
  struct stat opened {};
  if (fstat(descriptor, &opened) == 0 && S_ISREG(opened.st_mode)) {
    close(descriptor);
    return false;
  }
  if (!writeAll(descriptor, content)) {
    const int error = errno;
    close(descriptor);
    fail(error, "cannot write " + path);
  }
  if (close(descriptor) != 0) fail(errno, "cannot close " + path);
  return true;
}

// Gives the new file the replaced one's owner and group where this process may: root may
// give both, another user a group of its own; otherwise the new file stays the writer's.
// Returns whether the new file has both.
bool keepOwner(int descriptor, const struct stat& previous) {
  if (previous.st_uid == geteuid() && previous.st_gid == getegid()) return true;
  if (fchown(descriptor, previous.st_uid, previous.st_gid) == 0) return true;
  return fchown(descriptor, static_cast<uid_t>(-1), previous.st_gid) == 0 &&
         previous.st_uid == geteuid();
}

}  // namespace

void replaceFileContent(const std::string& path, std::string_view content) {
  struct stat node {};
  if (stat(path.c_str(), &node) == 0 && !S_ISREG(node.st_mode) && !S_ISDIR(node.st_mode) &&
      writeInPlace(path, node, content)) {
    return;
  }
  const std::string file = fileBehind(path);
  std::string temporary;
  int descriptor = -1;
  for (int attempt = 0; descriptor < 0; ++attempt) {
    temporary = temporaryName(file);
    descriptor = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (descriptor < 0 && (errno != EEXIST || attempt == 100)) {
      fail(errno, "cannot create " + temporary);
    }
  }
  const auto abandon = [&](int error, const std::string& what) {
    if (descriptor >= 0) close(descriptor);
    unlink(temporary.c_str());
    fail(error, what);
  };
  struct stat previous {};
  if (stat(file.c_str(), &previous) == 0) {
    // The owner first: giving a file away clears its set-user-ID and set-group-ID bits. A
    // file that cannot keep its owner is the writer's, as a new file is.
    keepOwner(descriptor, previous);
    if (fchmod(descriptor, previous.st_mode & 07777) != 0) {
      abandon(errno, "cannot give " + temporary + " the permissions of " + file);
    }
  }
  if (!writeAll(descriptor, content)) abandon(errno, "cannot write " + temporary);
  if (fsync(descriptor) != 0) abandon(errno, "cannot flush " + temporary + " to the disk");
  const int closed = close(descriptor);
  descriptor = -1;
  if (closed != 0) abandon(errno, "cannot close " + temporary);
  if (std::rename(temporary.c_str(), file.c_str()) != 0) {
    abandon(errno, "cannot rename " + temporary + " to " + file);
  }
  syncDirectory(file);
}

#endif

}  // namespace vorn::settings
