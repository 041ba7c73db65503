// What the settings catalogue gives the command: the schema and the key reference page as
// checked in, warnings for misspelt keys, the note on unread ones, "new" and "dump --schema".

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "cosim-settings/Commands.h"
#include "cosim/CosimulationSettings.h"
#include "cosim/SettingsCatalogue.h"
#include "support/KeptFile.h"

namespace cosim::testing {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// Runs the subcommand functions in process and judges them by exit status and by the text or JSON
// they write to a string stream. A set-up comes from a shipped example, often with a patch merged
// in, or from what "new" writes; it is put in the test's own directory, and its path goes to
// check, report or dump. Loading fills a settings tree that outlives the command, and some tests
// then put queries to that tree, so those queries must follow the check of the file they are
// about.
const std::string kSource = VORN_SOURCE_DIR;

// A file that cannot be opened gives an empty string, on which json::parse then throws in the
// callers.
std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

struct Outcome {
  int status;
  std::string out;
};

// Each test writes its set-ups into a directory of its own, removed at the end.
class SettingsDocuments : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    // Test name and process id together keep tests that run at the same time in separate processes
    // out of each other's files.
    _directory = fs::path(::testing::TempDir()) /
                 (std::string("settings-documents-") + test->name() + std::to_string(getpid()));
    fs::create_directories(_directory);
  }
  void TearDown() override { fs::remove_all(_directory); }

  // The temporary stream is flushed and closed at the end of its statement, so the file is
  // complete before its path is returned. A second write under the same name replaces the first.
  std::string write(const std::string& name, const std::string& text) {
    const fs::path path = _directory / name;
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
  }

  // The fluid-structure example with "patch" merged into it.
  std::string variant(const json& patch) {
    json document = json::parse(readFile(kSource + "/examples/fluid-structure.json"));
    // A merge patch goes into objects member by member and leaves the members it does not name, so
    // a patch adds a key beside those of the example; a null in it would remove one.
    document.merge_patch(patch);
    return write("variant.json", document.dump(2));
  }

  // Colour stays off, so the output can be compared as plain text. What goes to "err" is dropped:
  // runCheck writes load failures to "out" as well.
  static Outcome check(const std::string& file, bool strict = false,
                       tool::Format format = tool::Format::Text) {
    std::ostringstream out;
    std::ostringstream err;
    tool::CheckOptions options;
    options.input.file = file;
    options.strict = strict;
    options.format = format;
    const int status = tool::runCheck(options, out, err);
    return {status, out.str()};
  }

 private:
  fs::path _directory;
};

// The newline that ends the text adds no empty last element, so back() is the summary line.
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> all;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) all.push_back(line);
  return all;
}

TEST_F(SettingsDocuments, SchemaAndReferencePageAreAsCheckedIn) {
  std::ostringstream schema;
  tool::runSchema(schema);
  expectKeptAsWritten(kSource, "schema/cosim-settings.schema.json", schema.str());
  std::ostringstream page;
  tool::runReference(page);
  expectKeptAsWritten(kSource, "doc/settings.md", page.str());
}

// The path at which transfer() puts its content; the two must name the same place.
const std::string kTransfer = "/Settings/CouplingInterface/Interface-1/DataTransfer/Force";

// A braced list of pairs that start with a string becomes an object. Callers therefore pass
// {{"key", "value"}}: with one pair of braces fewer it would be an array of two strings.
json transfer(const json& content) {
  return {{"Settings",
           {{"CouplingInterface", {{"Interface-1", {{"DataTransfer", {{"Force", content}}}}}}}}}};
}

TEST_F(SettingsDocuments, CheckWarnsOfAMisspeltKeyAndStrictCountsIt) {
  // Beside the key meant, a misspelt one is a leftover that the run does without.
  const std::string file = variant(transfer({{"RampingOptoin", "Linear"}}));
  const Outcome plain = check(file);
  EXPECT_EQ(plain.status, tool::kExitSuccess);
  const std::vector<std::string> text = lines(plain.out);
  const auto has = [&](const std::string& line) {
    return std::find(text.begin(), text.end(), line) != text.end();
  };
  // The position follows from dump(2) in variant(): the key lies six levels deep, so 12 spaces
  // stand before it and it starts at column 13. Changing the example's keys can move the line
  // number.
  EXPECT_TRUE(has(file + ":32:13: warning: no query reads the key \"RampingOptoin\"")) << plain.out;
  EXPECT_TRUE(has("   = help: did you mean \"RampingOption\"?")) << plain.out;
  EXPECT_EQ(text.back(), "0 errors, 1 warning");
  // The same file under strict: 0 errors plus 1 warning make one problem, where without it the
  // count is 0.
  const Outcome strict = check(file, true);
  EXPECT_EQ(strict.status, tool::kExitProblems);
  EXPECT_EQ(lines(strict.out).back(),
            "0 errors, 1 warning; with --strict, warnings fail the check");
}

TEST_F(SettingsDocuments, CheckNotesKeysThatResembleNoneInOneLine) {
  const std::string file = variant(transfer({{"Expression", "2 * force"}}));
  // Strict on purpose: unread keys that resemble no other are not diagnostics, so they do not
  // count as problems even here.
  const Outcome outcome = check(file, true);
  EXPECT_EQ(outcome.status, tool::kExitSuccess);
  const std::vector<std::string> text = lines(outcome.out);
  // Guards the index below: the note is the last line but one, written just before the summary.
  ASSERT_GE(text.size(), 2u);
  EXPECT_EQ(text[text.size() - 2],
            "note: 3 keys that no query reads: " + kTransfer +
                "/Expression, /Settings/Library/ReferenceFrame/GlobalReferenceFrame/DisplayName, "
                "/Settings/Library/ReferenceFrame/GlobalReferenceFrame/Origin");
  // The JSON report takes its paths from the same list as the note, so number and order agree.
  const json document = json::parse(check(file, false, tool::Format::Json).out);
  EXPECT_EQ(document["unread"].size(), 3u);
  EXPECT_EQ(document["unread"][0], kTransfer + "/Expression");

  std::ostringstream report;
  std::ostringstream err;
  tool::ReportOptions options;
  options.input.file = file;
  options.unread = true;
  tool::runReport(options, report, err);
  EXPECT_NE(report.str().find("Keys that no query reads\n  " + kTransfer + "/Expression\n"),
            std::string::npos);
}

TEST_F(SettingsDocuments, NewWritesASetUpThatCheckAccepts) {
  std::ostringstream text;
  // Empty braces mean the default options, whose kind is "fsi".
  tool::runNew({}, text);
  const Outcome outcome = check(write("new.json", text.str()), true);
  EXPECT_EQ(outcome.status, tool::kExitSuccess) << outcome.out;
  // Comparing the whole output also rules out a note on unread keys, which would not change the
  // exit status.
  EXPECT_EQ(outcome.out, "no problems\n");
}

// Each kind is the coupling it says, with no error or warning of check --strict, and no key
// that no query reads.
TEST_F(SettingsDocuments, NewWritesEachKindOfCouplingThatCheckAcceptsStrictly) {
  struct Case {
    std::string kind;
    bool steady;
    bool oneWay;
    unsigned int maximumIterations;
    std::size_t interfaces;
  };
  const std::vector<Case> cases = {{"fsi", false, false, 10, 1},
                                   {"cht", true, false, 100, 1},
                                   {"server", false, false, 0, 1},
                                   {"one-way", false, true, 1, 1}};
  for (const Case& c : cases) {
    std::ostringstream text;
    tool::NewOptions options;
    options.kind = c.kind;
    EXPECT_EQ(tool::runNew(options, text), tool::kExitSuccess);
    const std::string path = write(c.kind + ".json", text.str());
    // The queries below take no file: they answer from the tree that this check loaded, so it has
    // to come before them in each round.
    const Outcome outcome = check(path, true);
    EXPECT_EQ(outcome.status, tool::kExitSuccess) << c.kind << "\n" << outcome.out;
    EXPECT_EQ(outcome.out, "no problems\n") << c.kind;
    // What the kind promises, as the queries answer it.
    EXPECT_EQ(cosim::isSteady(), c.steady) << c.kind;
    EXPECT_EQ(cosim::isOptimizedOneWay(), c.oneWay) << c.kind;
    EXPECT_EQ(cosim::getMaximumIterations(), c.maximumIterations) << c.kind;
    EXPECT_EQ(cosim::getInterfaceNames().size(), c.interfaces) << c.kind;
    EXPECT_EQ(cosim::allServerTransfers(), c.kind == "server") << c.kind;
  }
}

// The JSON pointers of the errors of check's JSON report.
std::vector<std::string> errorPointers(const std::string& report) {
  std::vector<std::string> pointers;
  const json document = json::parse(report);
  for (const json& diagnostic : document["diagnostics"]) {
    if (diagnostic["severity"] == "error") pointers.push_back(diagnostic["pointer"]);
  }
  return pointers;
}

// Check reports an analysis-wide key missing exactly where the catalogue says that it is
// required and read: a steady analysis needs neither end time nor step count.
TEST_F(SettingsDocuments, CheckWantsAnAnalysisKeyWhereTheCatalogueReadsIt) {
  const json example = json::parse(readFile(kSource + "/examples/fluid-structure.json"));
  for (const char* analysisType : {"Steady", "Transient"}) {
    for (const settings::SettingKey& key : settings::settingKeys()) {
      const std::string path(key.pattern);
      // The analysis type is the variable of this test, set just below; erasing it would undo that
      // choice.
      if (key.group != settings::KeyGroup::Analysis || path == "/Settings/AnalysisType") continue;
      SCOPED_TRACE(path + " in a " + analysisType + " analysis");
      json document = example;
      document["Settings"]["AnalysisType"] = analysisType;
      // "/Settings/EndTime" would split into the parent "/Settings" and the key "EndTime". The
      // parent has to be an object in the example, since erase throws on a null; a key the example
      // lacks already is simply left missing.
      json& parent = document[json::json_pointer(path.substr(0, path.rfind('/')))];
      parent.erase(path.substr(path.rfind('/') + 1));
      const Outcome outcome =
          check(write("setup.json", document.dump(2)), false, tool::Format::Json);
      const std::vector<std::string> errors = errorPointers(outcome.out);
      // Switching the analysis type may bring other errors, so the status is not tested, just
      // whether the erased key's own pointer is among them.
      const bool reported = std::find(errors.begin(), errors.end(), path) != errors.end();
      // The tree of the set-up stays loaded after check.
      EXPECT_EQ(reported, key.required && settings::isReadHere(path)) << outcome.out;
    }
  }
}

// The output file stays empty, which sends the dump to the stream given.
tool::DumpOptions dumpOf(const std::string& file, const std::string& schema) {
  tool::DumpOptions options;
  options.input.file = file;
  options.schema = schema;
  return options;
}

TEST_F(SettingsDocuments, DumpWritesASchemaMemberThatLoadsAway) {
  for (const char* name : {"conjugate-heat-transfer", "fluid-structure", "server-coupling"}) {
    SCOPED_TRACE(name);
    const std::string example = kSource + "/examples/" + name + ".json";
    std::ostringstream plain;
    std::ostringstream withSchema;
    std::ostringstream err;
    ASSERT_EQ(tool::runDump(dumpOf(example, ""), plain, err), tool::kExitSuccess);
    ASSERT_EQ(tool::runDump(dumpOf(example, "cosim-settings.schema.json"), withSchema, err),
              tool::kExitSuccess);
    // Searching backwards from position 0 can match at the start alone, so this tests that the
    // dump begins with the member.
    EXPECT_EQ(withSchema.str().rfind("{\n  \"$schema\": \"cosim-settings.schema.json\",\n", 0), 0u);
    std::ostringstream again;
    // The round trip: the dump with the member is loaded and dumped again without a schema, and
    // has to equal the plain dump to the byte. Had loading kept "$schema" as a setting, the two
    // could differ.
    ASSERT_EQ(tool::runDump(dumpOf(write("dumped.json", withSchema.str()), ""), again, err),
              tool::kExitSuccess);
    EXPECT_EQ(again.str(), plain.str());
  }
}

}  // namespace
}  // namespace cosim::testing
