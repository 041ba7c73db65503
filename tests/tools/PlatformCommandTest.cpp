// The command where Windows programs tend to break: file names in any script, standard input
// as bytes, output through a pipe and a file, UTF-8 text. The same cases run on every system.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "RunProgram.h"
#include "support/LineEnds.h"

namespace cosim::testing {
namespace {

namespace fs = std::filesystem;

const std::string kExecutable = COSIM_SETTINGS_EXECUTABLE;

std::string example(const std::string& name) {
  return std::string(VORN_EXAMPLES) + "/" + name + ".json";
}

// A folder of its own whose name needs more than one code page.
class PlatformCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    _folder =
        fs::u8path(temporaryPath("\xC3\x9C"
                                 "bung-\xE8\xA8\xAD\xE5\xAE\x9A-" +
                                 test));
    fs::create_directories(_folder);
  }
  void TearDown() override { fs::remove_all(_folder); }

  // Writes "text" to "file" in the folder; gives its UTF-8 path.
  std::string write(const std::string& file, const std::string& text) {
    const fs::path path = _folder / fs::u8path(file);
    std::ofstream(path, std::ios::binary) << text;
    return path.u8string();
  }

  Outcome run(const std::vector<std::string>& arguments, const std::string& input = "",
              OutputTo output = OutputTo::File) {
    return runProgram(kExecutable, arguments, input, output);
  }

  fs::path _folder;
};

TEST_F(PlatformCommand, OpensAFileNamedInAnyScript) {
  const std::string path =
      write("Kopplung \xC3\xA4\xCE\xB1\xE2\x82\xAC.json", readFile(example("server-coupling")));
  const Outcome answered = run({"query", path, "getInterfaceNames"});
  EXPECT_EQ(answered.status, 0) << answered.err;
  EXPECT_EQ(answered.out, "Loads\nTemperatures\n");

  // The error names the file as it was given.
  const std::string broken = write("Fehler \xC3\xB6.json", "{\"Settings\": {\"EndTime\": null}}");
  const Outcome refused = run({"report", broken});
  EXPECT_EQ(refused.status, 2);
  EXPECT_EQ(refused.err.rfind(broken + ":1:26: /Settings/EndTime: ", 0), 0u) << refused.err;
}

TEST_F(PlatformCommand, ReadsStandardInputAsBytes) {
  const std::string lf = example("server-coupling");
  const std::string crlf = write("crlf.json", withCrlf(readFile(lf)));
  const Outcome fromLf = run({"dump", "-"}, lf);
  const Outcome fromCrlf = run({"dump", "-"}, crlf);
  EXPECT_EQ(fromCrlf.status, 0) << fromCrlf.err;
  EXPECT_FALSE(fromCrlf.out.empty());
  EXPECT_TRUE(fromCrlf.out == fromLf.out) << "the CRLF file loads another tree";

  // In text mode a Ctrl-Z byte would end the input and the file would load.
  const std::string stopped = write("ctrl-z.json", "{\"Settings\": {}}\r\n\x1A\r\n");
  const Outcome refused = run({"check", "-"}, stopped);
  EXPECT_EQ(refused.status, 2);
  EXPECT_EQ(refused.out.rfind("<stdin>:2:1: error: ", 0), 0u) << refused.out;
}

TEST_F(PlatformCommand, WritesTheSameBytesToAPipeAndAFile) {
  const std::string named =
      write("named.json",
            "{\"Settings\": {\"CouplingParticipant\": {\"Fluid\": "
            "{\"DisplayName\": \"Fl\xC3\xBCssigkeit \xE6\xB5\x81\xE4\xBD\x93\"}}}}");
  const Outcome piped =
      run({"query", named, "getParticipantDisplayName", "Fluid"}, "", OutputTo::Pipe);
  EXPECT_EQ(piped.status, 0) << piped.err;
  EXPECT_EQ(piped.out, "Fl\xC3\xBCssigkeit \xE6\xB5\x81\xE4\xBD\x93\n");

  for (const char* subcommand : {"report", "graph", "dump"}) {
    const Outcome toFile = run({subcommand, example("fluid-structure")});
    const Outcome toPipe = run({subcommand, example("fluid-structure")}, "", OutputTo::Pipe);
    EXPECT_EQ(toPipe.status, 0) << subcommand;
    EXPECT_FALSE(toPipe.out.empty()) << subcommand;
    EXPECT_TRUE(toPipe.out == toFile.out) << subcommand << ": the pipe got other bytes";
    EXPECT_EQ(toFile.out.find('\r'), std::string::npos) << subcommand << ": no CRLF line ends";
  }
}

}  // namespace
}  // namespace cosim::testing
