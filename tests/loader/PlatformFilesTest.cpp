// Settings files as Windows editors and file systems give them: CRLF line ends, a byte order
// mark, and names in any script. The same cases run on every system.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/LineEnds.h"
#include "support/ScratchDirectory.h"
#include "support/SettingsTest.h"
#include "vorn/SettingsFile.h"

namespace {

namespace fs = std::filesystem;
using cosim::testing::ScratchDirectory;
using cosim::testing::SettingsTest;
using cosim::testing::withCrlf;

const std::string kSettings =
    "{\n"
    "  \"Settings\": {\n"
    "    \"AnalysisType\": \"Transient\",\n"
    "    \"Names\": [\"a\", \"b\"]\n"
    "  }\n"
    "}\n";

std::string dumped() {
  std::ostringstream out;
  vorn::writeSettings(out);
  return out.str();
}

using PlatformFiles = SettingsTest;

TEST_F(PlatformFiles, CrlfLineEndsLoadTheSameTree) {
  vorn::loadSettings(kSettings, "lf.json");
  const std::string fromLf = dumped();
  vorn::loadSettings(withCrlf(kSettings), "crlf.json");
  EXPECT_EQ(dumped(), fromLf);
}

TEST_F(PlatformFiles, CrlfLineEndsKeepLinesAndColumnsOfErrors) {
  struct Case {
    const char* text;  // written with "\n", read with "\r\n"
    const char* expected;
  };
  const Case cases[] = {
      {"{\n  \"Settings\": {\n    \"A\": 1,\n    \"B\": null\n  }\n}\n",
       "crlf.json:4:10: /Settings/B: null is not a settings value"},
      {"{\n  \"A\": 1\n  \"B\": 2\n}\n", "crlf.json:2:9: /A: a comma is missing"},
      // The carriage return is the control character that breaks the string.
      {"{\n  \"A\": \"open\n}\n", "crlf.json:2:13: /A: "},
      {"\xEF\xBB\xBF{\n\"A\": null}", "crlf.json:2:6: /A: null is not a settings value"},
  };
  for (const Case& c : cases) {
    try {
      vorn::loadSettings(withCrlf(c.text), "crlf.json");
      ADD_FAILURE() << "loaded: " << c.expected;
    } catch (const vorn::SettingsFileError& error) {
      // Only the start of a syntax error's reason is pinned.
      EXPECT_EQ(std::string(error.what()).rfind(c.expected, 0), 0u) << error.what();
    }
  }
}

TEST_F(PlatformFiles, ByteOrderMarkWithCrlfLoads) {
  vorn::loadSettings("\xEF\xBB\xBF" + withCrlf(kSettings), "bom.json");
  EXPECT_EQ(tree.find<std::string>("/Settings/AnalysisType"), "Transient");
}

// A folder and file whose names need more than one code page; created through the path
// type, which takes UTF-8 here and the wide-character API on Windows.
class NonAsciiPath : public SettingsTest {
 protected:
  void SetUp() override {
    SettingsTest::SetUp();
    _folder = _scratch.path() / fs::u8path(
                                    "\xC3\x9C"
                                    "bung-\xE8\xA8\xAD\xE5\xAE\x9A");
    fs::create_directories(_folder);
  }

  // The UTF-8 name of "file" in the folder, after writing "text" to it.
  std::string write(const std::string& file, const std::string& text) {
    const fs::path path = _folder / fs::u8path(file);
    std::ofstream(path, std::ios::binary) << text;
    return path.u8string();
  }

  ScratchDirectory _scratch{"vorn-non-ascii"};
  fs::path _folder;
};

TEST_F(NonAsciiPath, OpensAndNamesTheFile) {
  const std::string good = write("Kopplung \xC3\xA4\xCE\xB1.json", kSettings);
  vorn::loadSettingsFile(good);
  EXPECT_EQ(tree.find<std::string>("/Settings/AnalysisType"), "Transient");

  const std::string bad = write("Fehler \xE2\x82\xAC.json", "{\"A\": null}");
  EXPECT_THROW_MESSAGE(vorn::loadSettingsFile(bad), vorn::SettingsFileError,
                       bad + ":1:7: /A: null is not a settings value");

  const std::string missing = (_folder / fs::u8path("fehlt \xC3\xB6.json")).u8string();
  EXPECT_THROW_MESSAGE(vorn::loadSettingsFile(missing), vorn::SettingsFileError,
                       missing + ": cannot open: No such file or directory");
}

// The writer replaces a file by its UTF-8 name, through the wide-character API on Windows.
TEST_F(NonAsciiPath, WritesAndReplacesTheFile) {
  const std::string path = write("Kopie \xC3\xA4\xCE\xB1.json", "previous");
  tree.set("/Settings/AnalysisType", "Steady");
  const std::string expected = dumped();
  vorn::writeSettingsFile(path);
  std::ifstream in(fs::u8path(path), std::ios::binary);
  std::stringstream written;
  written << in.rdbuf();
  EXPECT_EQ(written.str(), expected);
  std::size_t entries = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(_folder)) ++entries;
  EXPECT_EQ(entries, 1u) << "the new file was left beside it";
  Database::clear();
  vorn::loadSettingsFile(path);
  EXPECT_EQ(dumped(), expected);
}

}  // namespace
