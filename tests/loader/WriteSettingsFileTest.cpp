// Writing the settings tree to a file: the file is replaced at once or left as it was.

#include <gtest/gtest.h>
#include <sys/stat.h>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#endif

#include <filesystem>
#include <fstream>
#include <functional>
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

// Checks what writeSettingsFile leaves on disk, for a plain file, a symbolic link, a device or
// pipe, and a write that fails. Each test fills the settings tree, writes it to a path in a
// scratch directory and compares the content with the text expected. Comparing the directory's
// entries as well shows that no extra file stays behind. The tests of POSIX permissions, links,
// nodes and owners are skipped or left out on Windows.
class WriteSettingsFile : public cosim::testing::SettingsTest {
 protected:
  ScratchDirectory directory;
};

// Binary mode keeps line ends as they are on disk. A file that cannot be opened gives an empty
// string, not an error.
std::string contentOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The stream is a temporary, closed at the end of the statement, so the text is in the file before
// the caller goes on.
void writeText(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

TEST_F(WriteSettingsFile, WritesWhatWriteSettingsGivesAndLoadsBack) {
  tree.set("/Settings/EndTime", 0.5);
  tree.set("/Settings/Names", std::vector<std::string>{"One", "Two"});
  // Taken before the write, so that the last comparison covers both the writing and the loading
  // back.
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
  // 0640 differs from the 0644 that a new file gets under the usual umask of 022, so a replacement
  // made with default permissions would fail below.
  ASSERT_EQ(chmod(path.c_str(), 0640), 0);
  tree.set("/Settings/A", 1);
  vorn::writeSettingsFile(path);
  EXPECT_EQ(contentOf(path), "{\n  \"Settings\": {\n    \"A\": 1\n  }\n}\n");
  struct stat status {};
  ASSERT_EQ(stat(path.c_str(), &status), 0);
  // The mask drops the file type, which st_mode holds as well, and keeps the permissions with the
  // set-id and sticky bits.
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
  // The target is relative and counts from the link's own directory, not from the working
  // directory of the test.
  std::filesystem::create_symlink("real.json", link);
  tree.set("/Settings/A", 1);
  vorn::writeSettingsFile(link);
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(contentOf(target), "{\n  \"Settings\": {\n    \"A\": 1\n  }\n}\n");
  EXPECT_EQ(directory.entries(), (std::set<std::string>{"link.json", "real.json"}));
}

#ifndef _WIN32
// What has come to a descriptor opened without blocking.
std::string arrived(int descriptor) {
  std::string text;
  char buffer[4096];
  // Ends at 0, when no writer is left, and at -1, when the pipe is empty but a write end is still
  // open. The test holds such an end itself, so a blocking read would wait forever.
  for (ssize_t got; (got = read(descriptor, buffer, sizeof buffer)) > 0;) text.append(buffer, got);
  return text;
}

TEST_F(WriteSettingsFile, WritesADeviceAFifoOrADescriptorInPlace) {
  tree.set("/Settings/A", 1);
  const std::string expected = "{\n  \"Settings\": {\n    \"A\": 1\n  }\n}\n";
  std::vector<int> descriptors;
  const auto open = [&](const std::string& path) {
    // Opening a FIFO for writing waits until a reader has it open. O_NONBLOCK lets this read end
    // open first, with no writer yet.
    descriptors.push_back(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    return descriptors.back();
  };
  // A device node, with nothing to read back: the lstat below tells whether it was made.
  const auto device = [](mode_t type, dev_t number) {
    // Captures by value, because the function lives on in the table after the call that made it
    // has returned.
    return [=](const std::string& path) {
      mknod(path.c_str(), type | 0644, number);
      return -1;
    };
  };
  // Each makes the node at "path" and gives a descriptor that reads what is written, or -1.
  struct Node {
    const char* what;
    bool needsRoot;
    std::function<int(const std::string&)> make;
    mode_t type;
    bool written;
  };
  const std::vector<Node> nodes = {
      {"a FIFO", false,
       [&](const std::string& path) { return mkfifo(path.c_str(), 0644) == 0 ? open(path) : -1; },
       S_IFIFO, true},
      {"a link to /proc/self/fd of a pipe", false,
       [&](const std::string& path) {
         int pipe[2];
         if (::pipe2(pipe, O_NONBLOCK | O_CLOEXEC) != 0) return -1;
         // The write end stays open until the end of the test: its name under /proc/self/fd, which
         // the link uses, is gone once it is closed.
         descriptors.insert(descriptors.end(), {pipe[0], pipe[1]});
         std::filesystem::create_symlink("/proc/self/fd/" + std::to_string(pipe[1]), path);
         return pipe[0];
       },
       S_IFLNK, true},
      {"the null device", true, device(S_IFCHR, makedev(1, 3)), S_IFCHR, true},
      {"the full device", true, device(S_IFCHR, makedev(1, 7)), S_IFCHR, false},
      {"a block device", true, device(S_IFBLK, makedev(7, 0)), S_IFBLK, false},
  };
  for (const Node& node : nodes) {
    // Making a device node takes root; the FIFO and the pipe are still tested for other users.
    if (node.needsRoot && geteuid() != 0) continue;
    const ScratchDirectory here;
    const std::string path = here.file("node");
    const int reader = node.make(path);
    struct stat status {};
    ASSERT_EQ(lstat(path.c_str(), &status), 0) << node.what;
    if (node.written) {
      EXPECT_NO_THROW(vorn::writeSettingsFile(path)) << node.what;
    } else {
      EXPECT_THROW(vorn::writeSettingsFile(path), std::system_error) << node.what;
    }
    ASSERT_EQ(lstat(path.c_str(), &status), 0) << node.what;
    // lstat looks at the node itself, so a regular file put in its place, or in place of the link,
    // would show here.
    EXPECT_EQ(status.st_mode & S_IFMT, node.type) << node.what;
    if (reader >= 0) {
      EXPECT_EQ(arrived(reader), expected) << node.what;
    }
    EXPECT_EQ(here.entries(), (std::set<std::string>{"node"})) << node.what;
  }
  for (const int descriptor : descriptors) close(descriptor);
}

TEST_F(WriteSettingsFile, KeepsTheOwnerOfAReplacedFile) {
  if (geteuid() != 0) GTEST_SKIP() << "only root may give a file to another user";
  const std::string path = directory.file("setup.json");
  const std::string other = directory.file("hard-link.json");
  writeText(path, "old");
  ASSERT_EQ(chown(path.c_str(), 1234, 5678), 0);
  // A second name for the old file: if the writer changed the content in place, this name would
  // show the new text.
  ASSERT_EQ(link(path.c_str(), other.c_str()), 0);
  tree.set("/Settings/A", 1);
  vorn::writeSettingsFile(path);
  struct stat status {};
  ASSERT_EQ(stat(path.c_str(), &status), 0);
  EXPECT_EQ(status.st_uid, 1234u);
  EXPECT_EQ(status.st_gid, 5678u);
  // The path names a new file; another hard link keeps the old one, as documented.
  EXPECT_EQ(status.st_nlink, 1u);
  EXPECT_EQ(contentOf(other), "old");
}
#endif

TEST_F(WriteSettingsFile, LeavesThePreviousFileOnFailure) {
  const std::string previous = directory.file("previous.json");
  writeText(previous, "previous content");
  // A tree that loading would refuse is refused before any file is made.
  tree.set("/Settings/Bad", std::vector<int>{});
  EXPECT_THROW(vorn::writeSettingsFile(previous), std::runtime_error);
  EXPECT_EQ(contentOf(previous), "previous content");

  // A failure after the new file was written: it cannot take the place of a directory.
  Database::clear();
  // With a tree that can be written, the failure has to come from the path and not from the
  // refused empty list.
  tree.set("/Settings/A", 1);
  const std::string occupied = directory.file("occupied");
  std::filesystem::create_directories(occupied + "/inside");
  EXPECT_THROW(vorn::writeSettingsFile(occupied), std::system_error);
  EXPECT_TRUE(std::filesystem::is_directory(occupied + "/inside"));

  // No directory to write into.
  EXPECT_THROW(vorn::writeSettingsFile(directory.file("missing/setup.json")), std::system_error);
  // Covers all three failures at once: no leftover file, and no "missing" directory made on the
  // way.
  EXPECT_EQ(directory.entries(), (std::set<std::string>{"occupied", "previous.json"}));
}

}  // namespace
