#pragma once
// A directory of one test's own for the files it writes, made under ::testing::TempDir() and
// removed with everything in it when the object goes, whether the test passed or failed.

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <system_error>

namespace cosim::testing {

class ScratchDirectory {
 public:
  /// A new, empty directory named "prefix-" and a random suffix; CTest may run tests in
  /// parallel processes, so the name is never taken over from another one.
  explicit ScratchDirectory(const std::string& prefix = "vorn-scratch") {
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
      std::ostringstream name;
      name << prefix << "-" << std::hex << random() << random();
      const std::filesystem::path candidate =
          std::filesystem::path(::testing::TempDir()) / name.str();
      if (std::filesystem::create_directory(candidate)) {
        _path = candidate;
        return;
      }
    }
    throw std::runtime_error("no new directory could be made under " + ::testing::TempDir());
  }

  ~ScratchDirectory() {
    std::error_code ignored;
    std::filesystem::remove_all(_path, ignored);
  }

  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  const std::filesystem::path& path() const { return _path; }

  /// The path of "name" (UTF-8) in the directory, in UTF-8: on Windows a plain std::string
  /// would be read and written in the process's code page instead.
  std::string file(const std::string& name) const {
    return (_path / std::filesystem::u8path(name)).u8string();
  }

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
