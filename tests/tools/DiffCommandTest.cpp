// cosim-settings diff, run as a reviewer runs it: the fluid-structure example against a copy
// with one change each, and the answers of the run that the change changes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "RunProgram.h"
#include "support/TestNames.h"

namespace cosim::testing {
namespace {

using nlohmann::json;

// The tests start the built program as a separate process and judge it by what it writes and by
// its status: 0 when the two runs agree, 1 when an answer differs, 2 when the inputs cannot be
// compared. The path to it comes from the build as a macro.
const std::string kExecutable = COSIM_SETTINGS_EXECUTABLE;
const std::string kExample = std::string(VORN_EXAMPLES) + "/fluid-structure.json";

// Parses the file anew on each call, so a test may edit its copy without touching another's. The
// parsed object keeps its members sorted by name, so the file's own order is lost here.
json exampleSettings() { return json::parse(readFile(kExample)); }

// The stream is a temporary that is destroyed at the end of its statement, which flushes and
// closes the file before the path is handed to the program. Binary mode keeps each newline a
// single byte.
std::string writeTemporary(const std::string& name, const std::string& text) {
  const std::string path = temporaryPath(name);
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

// The lines of "text" that name a change, without the place lines under them.
std::vector<std::string> changeLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    // rfind with position 0 can match only at the start of the line, so it serves as a prefix
    // test; an indented line is passed over even if it contains one of the words.
    if (line.rfind("changed ", 0) == 0 || line.rfind("added ", 0) == 0 ||
        line.rfind("removed ", 0) == 0) {
      lines.push_back(line);
    }
  }
  return lines;
}

// The result refers into "settings", so assigning to it edits the document. A name that does not
// exist yet is created as null: that is how a transfer is added, and why a misspelt name would not
// fail here.
json& transfer(json& settings, const std::string& name) {
  return settings["Settings"]["CouplingInterface"]["Interface-1"]["DataTransfer"][name];
}

// "edit" turns the example into the new side of the comparison, and "expected" holds the complete
// change lines in the order of the output. "name" also becomes the file name, so it must be unique
// and valid as one.
struct OneChange {
  std::string name;
  std::function<void(json&)> edit;
  std::vector<std::string> expected;
};

// GoogleTest finds this overload through the namespace of OneChange, so it must stay beside the
// type.
void PrintTo(const OneChange& change, std::ostream* out) { *out << change.name; }

class DiffOfOneChange : public ::testing::TestWithParam<OneChange> {};

TEST_P(DiffOfOneChange, NamesExactlyTheAnswersItChanges) {
  json settings = exampleSettings();
  GetParam().edit(settings);
  const std::string changed = writeTemporary(GetParam().name + ".json", settings.dump(2));
  // The example is the old side, so every arrow in the expected lines reads from the example's
  // answer to the edited one.
  const Outcome outcome = runProgram(kExecutable, {"diff", kExample, changed});
  EXPECT_EQ(outcome.status, 1) << outcome.err;
  EXPECT_EQ(changeLines(outcome.out), GetParam().expected) << outcome.out;
}

INSTANTIATE_TEST_SUITE_P(
    Changes, DiffOfOneChange,
    ::testing::Values(
        OneChange{"value",
                  [](json& s) { s["Settings"]["MaximumIterations"] = 15; },
                  {"changed  getMaximumIterations(): 10 -> 15"}},
        OneChange{"removed_optional_key",
                  [](json& s) { transfer(s, "Force").erase("RampingOption"); },
                  {"changed  getRampingOption(Interface-1, Force): Linear -> now the default: "
                   "None"}},
        OneChange{"transfer_added",
                  [](json& s) {
                    // A copy, not a reference: changing the display name below must leave
                    // Displacement as it was, or a further change would be reported.
                    json heat = transfer(s, "Displacement");
                    heat["DisplayName"] = "Heat";
                    transfer(s, "Heat") = heat;
                  },
                  {"changed  getTransferNames(Interface-1): [\"Displacement\", \"Force\"] -> "
                   "[\"Displacement\", \"Force\", \"Heat\"]",
                   "added    interface Interface-1, transfer Heat"}},
        OneChange{"variable_removed",
                  [](json& s) {
                    s["Settings"]["CouplingParticipant"]["Structure"]["Variable"].erase("INCD");
                  },
                  {"removed  participant Structure, variable INCD"}},
        OneChange{"override_switched_on",
                  [](json& s) { s["Settings"]["IsOptimizedOneWay"] = true; },
                  {"changed  isOptimizedOneWay(): false -> true",
                   "changed  getMaximumIterations(): 10 -> 1",
                   "changed  getRelaxationFactor(Interface-1, Displacement): 0.75 -> 1.0",
                   "changed  getStabilizationOption(Interface-1, Displacement): Quasi-Newton -> "
                   "None",
                   "changed  isQuasiNewton(Interface-1, Displacement): true -> false",
                   "changed  getRampingOption(Interface-1, Force): Linear -> None",
                   "changed  getStabilizationOption(Interface-1, Force): Quasi-Newton -> None",
                   "changed  isQuasiNewton(Interface-1, Force): true -> false"}}),
    NameFromPrint());

TEST(DiffCommand, KeyMovedBehindALinkChangesNothing) {
  json settings = exampleSettings();
  // The block must be copied before the next statement replaces it with the link, or the link
  // would lead to itself instead of the settings.
  settings["Settings"]["SharedStabilization"] = transfer(settings, "Force")["Stabilization"];
  transfer(settings, "Force")["Stabilization"] = {{"$link", "/Settings/SharedStabilization"}};
  const std::string linked = writeTemporary("linked.json", settings.dump(2));
  const Outcome outcome = runProgram(kExecutable, {"diff", kExample, linked});
  EXPECT_EQ(outcome.status, 0) << outcome.out << outcome.err;
  // Comparing the whole output also shows that the added SharedStabilization member is not
  // reported as a change.
  EXPECT_EQ(outcome.out, "no changes in the run\n");
}

TEST(DiffCommand, OrderWhitespaceAndCommentsChangeNothing) {
  json settings = exampleSettings();
  // The comment is an ordinary member, as JSON has no comment syntax. Below, dump() without an
  // indent writes everything on one line, which covers the whitespace.
  settings["Settings"]["$comment"] = "reviewed";
  // nlohmann's default object sorts members by name: another order than the example's.
  const std::string reordered = writeTemporary("reordered.json", json(settings).dump());
  const Outcome outcome = runProgram(kExecutable, {"diff", kExample, reordered});
  EXPECT_EQ(outcome.status, 0) << outcome.out << outcome.err;
  EXPECT_EQ(outcome.out, "no changes in the run\n");
}

TEST(DiffCommand, PlacesTheChangedSettingInEachFile) {
  json settings = exampleSettings();
  // 0.5 has an exact binary form, so it is written as "0.5" and compares equal after parsing.
  // Displacement's factor is 0.75, so the search below does not stop there.
  transfer(settings, "Force")["RelaxationFactor"] = 0.5;
  const std::string text = settings.dump(4);
  const std::string changed = writeTemporary("relaxed.json", text);
  // The member's line and column in the rewritten file, which orders members by name.
  const std::size_t member = text.find("\"RelaxationFactor\": 0.5");
  // On the first line rfind returns npos, and adding 1 wraps to 0, the start of the text.
  const std::size_t lineStart = text.rfind('\n', member) + 1;
  // Lines and columns count from 1. The member lies six levels deep at four blanks each, so it
  // starts 24 characters into its line and its column is 25.
  const std::string place =
      changed + ":" + std::to_string(1 + std::count(text.begin(), text.begin() + member, '\n')) +
      ":" + std::to_string(member - lineStart + 1);
  const Outcome outcome = runProgram(kExecutable, {"diff", "--format", "json", kExample, changed});
  ASSERT_EQ(outcome.status, 1) << outcome.err;
  const json document = json::parse(outcome.out);
  // Must stop the test on failure, because the next statement indexes the first change, which an
  // empty array does not have.
  ASSERT_EQ(document["changes"].size(), 1U) << outcome.out;
  const json& change = document["changes"][0];
  EXPECT_EQ(change["query"], "getRelaxationFactor");
  EXPECT_EQ(change["old"]["answer"], 1.0);
  EXPECT_EQ(change["new"]["answer"], 0.5);
  // A fixed place in the example file: adding or removing lines above the member there means
  // updating this number.
  EXPECT_EQ(change["old"]["places"], json::array({kExample + ":124:13"}));
  EXPECT_EQ(change["new"]["places"], json::array({place}));
  EXPECT_EQ(document["summary"], json({{"answers", 1}, {"added", 0}, {"removed", 0}}));
}

// "file:line:column" of the "nth" occurrence of "member" in "text", written to "file".
std::string placeIn(const std::string& file, const std::string& text, const std::string& member,
                    int nth = 0) {
  std::size_t at = text.find(member);
  // "nth" counts from zero, so 0 keeps the first hit. Each further search starts one character
  // after the last hit; "member" must occur at least nth + 1 times.
  for (int i = 0; i < nth; ++i) at = text.find(member, at + 1);
  const std::size_t lineStart = text.rfind('\n', at) + 1;
  return file + ":" + std::to_string(1 + std::count(text.begin(), text.begin() + at, '\n')) + ":" +
         std::to_string(at - lineStart + 1);
}

// The places stand where each file writes the setting read: behind a link at its target, and
// under names that look like the catalogue's placeholders at those names' own members.
TEST(DiffCommand, PlacesTheSettingsThatWereRead) {
  // "both" edits the two sides alike, so it causes no change by itself; "after" edits only the new
  // side. The first occurrence of "member" in the new text must be the setting that "query" reads.
  struct Case {
    const char* name;
    std::function<void(json&)> both;
    std::function<void(json&)> after;
    std::string query;
    std::string member;
  };
  const auto rename = [](json& settings) {
    json& interfaces = settings["Settings"]["CouplingInterface"];
    // Copied out because the erase below destroys the original. The transfer is renamed inside the
    // copy before the copy is stored under its new name.
    json interface = interfaces["Interface-1"];
    interfaces.erase("Interface-1");
    json& transfers = interface["DataTransfer"];
    transfers["{transfer}"] = transfers["Force"];
    transfers.erase("Force");
    interfaces["x{region}"] = interface;
  };
  const Case cases[] = {
      {"behind a link", [](json&) {},
       [](json& settings) {
         // The expected place is this Option, not the "$link" member that leads to it.
         settings["Settings"]["SharedStabilization"] = {{"Option", "None"},
                                                        {"CoupleWithGlobalStabilization", true}};
         transfer(settings,
                  "Force")["Stabilization"] = {{"$link", "/Settings/SharedStabilization"}};
       },
       "getStabilizationOption", "\"Option\": \"None\""},
      {"names like placeholders", rename,
       [](json& settings) {
         settings["Settings"]["CouplingInterface"]["x{region}"]["DataTransfer"]["{transfer}"]
                 ["RelaxationFactor"] = 0.5;
       },
       "getRelaxationFactor", "\"RelaxationFactor\": 0.5"},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.name);
    json settings = exampleSettings();
    each.both(settings);
    // Both texts come from the same object, so this one must be taken before "after" edits it.
    const std::string beforeText = settings.dump(4);
    each.after(settings);
    const std::string afterText = settings.dump(4);
    const std::string before = writeTemporary("before.json", beforeText);
    const std::string after = writeTemporary("after.json", afterText);
    const Outcome outcome = runProgram(kExecutable, {"diff", "--format", "json", before, after});
    ASSERT_EQ(outcome.status, 1) << outcome.err;
    const json document = json::parse(outcome.out);
    // One edit can change several answers, so the entry is searched for instead of taken by index.
    // Either query is accepted here, and the check below tells which one this case must have.
    const auto change = std::find_if(document["changes"].begin(), document["changes"].end(),
                                     [&](const json& entry) {
                                       return entry["query"] == "getRelaxationFactor" ||
                                              entry["query"] == "getStabilizationOption";
                                     });
    ASSERT_NE(change, document["changes"].end()) << outcome.out;
    EXPECT_EQ((*change)["query"], each.query);
    EXPECT_EQ((*change)["new"]["places"], json::array({placeIn(after, afterText, each.member)}))
        << outcome.out;
  }
}

TEST(DiffCommand, ReadsOneSideFromStandardInput) {
  const Outcome outcome = runProgram(kExecutable, {"diff", "-", kExample}, kExample);
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(outcome.out, "no changes in the run\n");
  // Standard input can serve only one side, so naming it twice ends with status 2.
  EXPECT_EQ(runProgram(kExecutable, {"diff", "-", "-"}, kExample).status, 2);
}

TEST(DiffCommand, FileThatCannotBeLoadedIsReportedAsCheckReportsIt) {
  const std::string broken = writeTemporary("broken.json", "{\"Settings\": {\"EndTime\": }}");
  const Outcome outcome = runProgram(kExecutable, {"diff", kExample, broken});
  EXPECT_EQ(outcome.status, 2);
  // On standard error, as every subcommand writes its errors.
  EXPECT_NE(outcome.err.find(broken + ":1:26: error:"), std::string::npos) << outcome.err;
  EXPECT_TRUE(outcome.out.empty()) << outcome.out;
}

#ifndef _WIN32
// The command page's run of diff, with its output under it; it must stay a real one.
TEST(DiffCommand, RunsAsItsPageShows) {
  const std::string root = std::string(VORN_EXAMPLES) + "/..";
  const std::string readme = readFile(root + "/doc/command.md");
  const std::string shownProgram = "build/default/tools/cosim-settings";
  const std::size_t command = readme.find(shownProgram + " diff ");
  ASSERT_NE(command, std::string::npos);
  const std::size_t start = readme.rfind('\n', command) + 1;
  const std::size_t end = readme.find('\n', command);
  std::string line = readme.substr(start, end - start);
  // "command" is an offset in the whole page; subtracting "start" makes it one in the line. Only
  // the program is replaced, so the arguments run as the page shows them.
  line.replace(command - start, shownProgram.size(), shellQuoted(kExecutable));
  std::string shown;
  std::istringstream rest(readme.substr(end + 1));
  // The output is the unbroken run of lines starting with "# " right after the command; the first
  // other line ends it.
  for (std::string text; std::getline(rest, text) && text.rfind("# ", 0) == 0;) {
    shown += text.substr(2) + "\n";
  }
  const std::string out = temporaryPath("readme-diff");
  // Runs from the repository root, since the page's command names its files relative to it.
  runShell("cd " + shellQuoted(root) + " && " + line + " >" + shellQuoted(out));
  EXPECT_EQ(readFile(out), shown);
}

// The git diff driver of the command's page: git passes seven arguments and stops on a non-zero
// status.
TEST(DiffCommand, ServesAsTheGitDiffDriverItsPageNames) {
  const std::string repository = temporaryPath("repository");
  const std::string git = "git -C " + shellQuoted(repository) + " ";
  // Git appends its arguments to this text, so they reach the function f; $2 is the old file and
  // $5 the new one. The test at the end turns status 1, a found change, into success and still
  // lets 2 fail.
  const std::string driver =
      "f() { " + shellQuoted(kExecutable) + " diff \"$2\" \"$5\"; [ $? -le 1 ]; }; f";
  const std::string out = temporaryPath("git-diff");
  // The steps are joined with &&, so the first failure gives the status. The identity is passed
  // with -c so that commits work without a user's configuration. The sed edit comes after the last
  // commit, which leaves git diff a change to show.
  const Outcome outcome = runShell(
      "mkdir -p " + shellQuoted(repository) + " && cp " + shellQuoted(kExample) + " " +
      shellQuoted(repository + "/setup.json") + " && " + git + "init -q && " + git +
      "-c user.name=t -c user.email=t@t commit -q --allow-empty -m empty && " + git +
      "add setup.json && echo 'setup.json diff=cosim-settings' > " +
      shellQuoted(repository + "/.gitattributes") + " && " + git +
      "config diff.cosim-settings.command " + shellQuoted(driver) + " && " + git +
      "-c user.name=t -c user.email=t@t commit -q -m setup && " +
      "sed -i 's/\"MaximumIterations\": 10/\"MaximumIterations\": 12/' " +
      shellQuoted(repository + "/setup.json") + " && " + git + "diff >" + shellQuoted(out));
  // 127 is the shell's status for a command it cannot find.
  if (outcome.status == 127) GTEST_SKIP() << "git is not installed";
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_NE(readFile(out).find("changed  getMaximumIterations(): 10 -> 12\n"), std::string::npos)
      << readFile(out);
}
#endif

}  // namespace
}  // namespace cosim::testing
