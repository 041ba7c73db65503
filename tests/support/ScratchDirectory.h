#pragma once
// A directory of one test's own for the files it writes, removed with its content at the end.

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <set>
#include <string>

namespace cosim::testing {

class ScratchDirectory {
 public:
  /// Creates a new directory under the test's temporary directory; CTest may run tests in
  /// parallel processes, so the name holds the process id.
  ScratchDirectory() {
    static std::atomic<int> count{0};
    _path = std::filesystem::path(::testing::TempDir()) /
            ("vorn-scratch-" + std::to_string(getpid()) + "-" + std::to_string(count++));
    std::filesystem::remove_all(_path);
    std::filesystem::create_directories(_path);
  }
  ~ScratchDirectory() {
    std::error_code ignored;
    std::filesystem::remove_all(_path, ignored);
  }
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  const std::filesystem::path& path() const { return _path; }
  std::string file(const std::string& name) const { return (_path / name).string(); }

  /// The names of the entries in the directory, hidden ones included.
  std::set<std::string> entries() const {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(_path)) {
      names.insert(entry.path().filename().string());
    }
    return names;
  }

 private:
  std::filesystem::path _path;
};

}  // namespace cosim::testing
