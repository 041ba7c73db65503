// The texts of store errors: long keys cut to their start and end, bytes that are not UTF-8
// and control characters escaped, and the root's type agreeing with its presence.

#include <string>

#include "support/SettingsTest.h"
#include "vorn/Database.h"

namespace {

using cosim::testing::firstLine;

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class ErrorText : public cosim::testing::SettingsTest {};

TEST_F(ErrorText, TheRootIsADirectory) {
  tree.mkdir("/Settings");
  EXPECT_TRUE(tree.exists("/"));
  EXPECT_EQ(tree.type("/"), "Directory");
  // The absolute key "/" means the root from any handle, not the handle's directory.
  EXPECT_EQ(Database("/Settings").type("/"), "Directory");
}

TEST_F(ErrorText, LongKeysKeepTheirStartAndEnd) {
  tree.mkdir("/Settings");
  // Far longer than the limit, with distinct ends to show which parts of the key survive.
  const std::string key = "Start" + std::string(300000, 'x') + "End";
  try {
    Database("/Settings").find<int>(key);
    ADD_FAILURE() << "no error";
  } catch (const Database::NotFound& error) {
    const std::string line = firstLine(error.what());
    EXPECT_LT(line.size(), 400u);
    EXPECT_EQ(line.rfind("Exception: NotFound: find: Startxxx", 0), 0u) << line;
    EXPECT_NE(line.find("xxxEnd at /Settings"), std::string::npos) << line;
    // The 6 is the length of "find: ", which is cut together with the key, and 96 bytes are kept
    // at each end. The key has 300008 bytes, so 300014 - 192 = 299822 are reported as cut.
    EXPECT_NE(line.find(" [... " + std::to_string(key.size() + 6 - 2 * 96) + " bytes cut ...] "),
              std::string::npos)
        << line;
  }
}

// Key and directory are shortened separately. If they were cut as one text, the end of the key and
// the start of the directory would fall into the gap.
TEST_F(ErrorText, LongKeyThroughAHandleOnALongPathKeepsBoth) {
  const std::string directory = "/Dir" + std::string(400, 'd') + "Tail";
  tree.mkdir(directory);
  const std::string key = "Key" + std::string(400, 'k') + "End";
  try {
    Database(directory).find<int>(key);
    ADD_FAILURE() << "no error";
  } catch (const Database::NotFound& error) {
    const std::string line = firstLine(error.what());
    EXPECT_NE(line.find("find: Keykkk"), std::string::npos) << line;
    EXPECT_NE(line.find("kkkEnd at /Dirddd"), std::string::npos) << line;
    EXPECT_NE(line.find("dddTail"), std::string::npos) << line;
  }
}

TEST_F(ErrorText, BytesThatAreNotUtf8AreEscaped) {
  tree.mkdir("/Settings");
  struct Case {
    // A std::string, because one key contains a NUL byte that would end a C string.
    std::string key;
    const char* shown;
  };
  // Valid UTF-8 passes unchanged, as does a tab. C2 9B is well formed but encodes the control
  // character U+009B, so both bytes are escaped. E2 82 is a three-byte sequence without its last
  // byte, and C0 AF an overlong form of the slash. Line breaks are escaped to keep the message on
  // one line.
  const Case cases[] = {
      {"Caf\xE9", "Caf\\xE9"},
      {"Caf\xC3\xA9", "Caf\xC3\xA9"},
      {"bell\x07", "bell\\x07"},
      {"escape\x1B[2J", "escape\\x1B[2J"},
      {"csi\xC2\x9B", "csi\\xC2\\x9B"},
      {"tab\tkept", "tab\tkept"},
      {"Fl\nuid", "Fl\\nuid"},
      {"line\r\n", "line\\r\\n"},
      {"cut\xE2\x82", "cut\\xE2\\x82"},
      {"overlong\xC0\xAF", "overlong\\xC0\\xAF"},
      {std::string("nul\0byte", 8), "nul\\x00byte"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    EXPECT_THROW_MESSAGE(Database("/Settings").find<int>(c.key), Database::NotFound,
                         std::string("Exception: NotFound: find: ") + c.shown + " at /Settings");
  }
}

}  // namespace
