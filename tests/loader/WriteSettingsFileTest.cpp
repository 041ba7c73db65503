// Writing the settings tree to a file: the file is replaced at once or left as it was.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <system_error>

#include "TreeSnapshot.h"
#include "support/ScratchDirectory.h"
#include "support/SettingsTest.h"
#include "vorn/SettingsFile.h"

namespace {

using cosim::testing::ScratchDirectory;
using cosim::testing::snapshotTree;

class WriteSettingsFile : public cosim::testing::SettingsTest {
 protected:
  ScratchDirectory directory;
};

std::string contentOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void writeText(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

TEST_F(WriteSettingsFile, WritesWhatWriteSettingsGivesAndLoadsBack) {
  tree.set("/Settings/EndTime", 0.5);
  tree.set("/Settings/Names", std::vector<std::string>{"One", "Two"});
  const auto before = snapshotTree();
  const std::string path = directory.file("setup.json");
  vorn::writeSettingsFile(path);
  std::ostringstream expected;
  vorn::writeSettings(expected);
  EXPECT_EQ(contentOf(path), expected.str());
  EXPECT_EQ(directory.entries(), (std::set<std::string>{"setup.json"}));
  vorn::loadSettingsFile(path);
  EXPECT_EQ(snapshotTree(), before);
}

TEST_F(WriteSettingsFile, ReplacesAFileAndKeepsItsPermissions) {
#ifdef _WIN32
  GTEST_SKIP() << "a file on Windows has no POSIX permissions to keep";
#endif
  const std::string path = directory.file("setup.json");
  writeText(path, "old");
  ASSERT_EQ(chmod(path.c_str(), 0640), 0);
  tree.set("/Settings/A", 1);
  vorn::writeSettingsFile(path);
  EXPECT_EQ(contentOf(path), "{\n  \"Settings\": {\n    \"A\": 1\n  }\n}\n");
  struct stat status {};
  ASSERT_EQ(stat(path.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0640u);
  EXPECT_EQ(directory.entries(), (std::set<std::string>{"setup.json"}));
}

TEST_F(WriteSettingsFile, ReplacesTheFileThatALinkLeadsTo) {
#ifdef _WIN32
  GTEST_SKIP() << "on Windows a symbolic link is replaced itself";
#endif
  const std::string target = directory.file("real.json");
  const std::string link = directory.file("link.json");
  writeText(target, "old");
  std::filesystem::create_symlink("real.json", link);
  tree.set("/Settings/A", 1);
  vorn::writeSettingsFile(link);
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(contentOf(target), "{\n  \"Settings\": {\n    \"A\": 1\n  }\n}\n");
  EXPECT_EQ(directory.entries(), (std::set<std::string>{"link.json", "real.json"}));
}

TEST_F(WriteSettingsFile, LeavesThePreviousFileOnFailure) {
  const std::string previous = directory.file("previous.json");
  writeText(previous, "previous content");
  // A tree that loading would refuse is refused before any file is made.
  tree.set("/Settings/Bad", std::vector<int>{});
  EXPECT_THROW(vorn::writeSettingsFile(previous), std::runtime_error);
  EXPECT_EQ(contentOf(previous), "previous content");

  // A failure after the new file was written: it cannot take the place of a directory.
  Database::clear();
  tree.set("/Settings/A", 1);
  const std::string occupied = directory.file("occupied");
  std::filesystem::create_directories(occupied + "/inside");
  EXPECT_THROW(vorn::writeSettingsFile(occupied), std::system_error);
  EXPECT_TRUE(std::filesystem::is_directory(occupied + "/inside"));

  // No directory to write into.
  EXPECT_THROW(vorn::writeSettingsFile(directory.file("missing/setup.json")), std::system_error);
  EXPECT_EQ(directory.entries(), (std::set<std::string>{"occupied", "previous.json"}));
}

}  // namespace
