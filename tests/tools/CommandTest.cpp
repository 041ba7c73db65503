// The cosim-settings command, run as a user runs it: the built executable on the examples
// and on variants of them with one mistake each.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "RunProgram.h"
#include "cosim/Version.h"
#include "support/ScratchDirectory.h"

namespace cosim::testing {
namespace {

using nlohmann::json;

// The build passes the executable, the examples directory and dot in as macros, so these tests run
// the built program from wherever the build puts it, not one found on PATH.
const std::string kExecutable = COSIM_SETTINGS_EXECUTABLE;
const std::string kExamples = VORN_EXAMPLES;
// May be empty: the tests that render treat an empty value as no dot on this machine and skip from
// that point on, after the expectations that need no dot have run.
const std::string kDot = VORN_DOT_EXECUTABLE;
#ifdef _WIN32
// Shared by the skips of the graph tests that need dot; they skip on Windows before kDot is looked
// at.
constexpr const char* kNoDotOnWindows =
    "Graphviz is not installed for Windows here: windows_graph_renders_with_dot renders this "
    "command's DOT with the build machine's dot";
#endif

// The examples that must load and pass check without even a warning. The "broken" example is left
// out on purpose, because its planted mistakes have tests of their own.
const std::vector<std::string> kGoodExamples = {"conjugate-heat-transfer", "fluid-structure",
                                                "server-coupling"};

// Tests compare this string byte for byte with the path that the command prints in front of its
// diagnostics, so the same result must go into the call and into the expectation.
std::string example(const std::string& name) { return kExamples + "/" + name + ".json"; }

// Opened in binary mode so that the bytes on disk are those of "text" on Windows too: the lines
// and columns that placeIn counts, and the exact comparisons of file contents, depend on it.
std::string writeTemporary(const std::string& name, const std::string& text) {
  const std::string path = temporaryPath(name);
  // The stream is a temporary object, gone at the end of this statement, so the text is flushed
  // and the file closed before the path reaches a command that reads it.
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

// "input" is the path of a file to feed to standard input, not the text itself: callers pass an
// example's path or /dev/zero together with the argument "-".
Outcome run(const std::vector<std::string>& arguments, const std::string& input = "") {
  return runProgram(kExecutable, arguments, input);
}

#ifndef _WIN32
// Runs the command with standard output sent where "output" says (">/dev/full", ">&-"),
// after the shell commands "limits" (such as "ulimit -f 2"); "out" stays empty.
Outcome runRedirected(const std::vector<std::string>& arguments, const std::string& output,
                      const std::string& limits = "") {
  // With the limits "ulimit -f 2" and the output ">/dev/null" the shell runs "ulimit -f 2; exec
  // <command> >/dev/null". The exec puts the command in the shell's place, so the limits hold for
  // it and the status that comes back is its own.
  return runShell((limits.empty() ? "" : limits + "; ") + "exec " +
                  shellCommandLine(kExecutable, arguments) + " " + output);
}
#endif

// A final newline adds no empty last line, so lines(output).back() is the last line with text,
// such as check's summary. "a\n\nb\n" gives "a", "" and "b". Empty text gives an empty list, on
// which back() must not be called.
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> all;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) all.push_back(line);
  return all;
}

// Compares whole lines, indent included. Looking for "    side One" therefore also proves the
// depth of the heading, which a search for a substring would not.
bool hasLine(const std::string& text, const std::string& line) {
  for (const std::string& each : lines(text)) {
    if (each == line) return true;
  }
  return false;
}

// The report line of "label" below a heading, with its indent and value.
std::string reportLine(const std::string& report, const std::string& heading,
                       const std::string& label) {
  // Set at the heading and not cleared at the next one: the result is the first line with the
  // label from the heading on. A label missing from its own group is thus looked for in the groups
  // below it, so name a heading whose group has the label.
  bool inside = false;
  for (const std::string& line : lines(report)) {
    const std::size_t start = line.find_first_not_of(' ');
    // A line of blanks has no first character. Without this step the compare below would start at
    // npos and throw std::out_of_range.
    if (start == std::string::npos) continue;
    if (line.compare(start, std::string::npos, heading) == 0) inside = true;
    // The blank after the label is part of the comparison, so that "getParticipantType" does not
    // match a longer query name that begins with it. The line is returned with its indent.
    if (inside && line.compare(start, label.size() + 1, label + " ") == 0) return line;
  }
  // An empty line stands for "not found", and a search for an expected text in it then fails the
  // expectation of the caller.
  return "";
}

// The place of a diagnostic: line and column (from 1) of the first byte of "target", the first
// occurrence after "context" in "text".
std::string placeIn(const std::string& text, const std::string& context,
                    const std::string& target) {
  // The search for "target" starts at the first byte of "context", not behind it, so the target
  // may lie inside it: the context "\"Fluid\": {" with the target "{" gives the brace that opens
  // Fluid's object.
  const std::size_t start = text.find(context);
  const std::size_t at = start == std::string::npos ? start : text.find(target, start);
  // The text stands where a place would, so that a comparison with real output fails and shows
  // that the test's own context or target is wrong.
  if (at == std::string::npos) return "(not in the file)";
  std::size_t line = 1;
  std::size_t column = 1;
  for (std::size_t i = 0; i < at; ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return std::to_string(line) + ":" + std::to_string(column);
}

// The first lines of the diagnostics in check's text output: "file:line:column: severity: ...".
std::vector<std::string> diagnosticLines(const std::string& output, const std::string& file) {
  // Source excerpts, notes and help lines do not begin with the file's name, so one line is left
  // for each diagnostic. The prefix ends at the colon and not at a line number, so that a file
  // that cannot be opened, which has no place, is found as well.
  std::vector<std::string> found;
  for (const std::string& line : lines(output)) {
    if (line.rfind(file + ":", 0) == 0) found.push_back(line);
  }
  return found;
}

// The document keeps its members sorted by name, not in the order of the file. Whatever is dumped
// from it later has "Displacement" before "Force", for example, and the contexts given to placeIn
// must be chosen for that order.
json loadExample(const std::string& name) { return json::parse(readFile(example(name))); }

// A variant of "name" with "patch" merged into it (null removes a key), written to a file.
std::string variant(const std::string& name, const json& patch) {
  // A merge patch goes into objects member by member but replaces lists and plain values whole: a
  // patch with two region names leaves just those two, whatever the example lists.
  json document = loadExample(name);
  document.merge_patch(patch);
  // The indent of two puts each member on a line of its own, so the places of several diagnostics
  // in one variant differ by line. Each call writes under the same name, so use one variant before
  // making the next.
  return writeTemporary("variant.json", document.dump(2));
}

// Wraps "content" in the levels down to /Settings/CouplingInterface/Interface-1. As a merge patch
// it changes the members that "content" names and leaves the interface's other members alone.
json fsiInterface(const json& content) {
  return {{"Settings", {{"CouplingInterface", {{"Interface-1", content}}}}}};
}

// Goes one level further than fsiInterface, to the named transfer. A name that the example does
// not have would add a new transfer instead of changing one.
json fsiTransfer(const std::string& transfer, const json& content) {
  return fsiInterface({{"DataTransfer", {{transfer, content}}}});
}

TEST(Command, RunsEverySubcommandOnEveryExample) {
  for (const std::string& name : kGoodExamples) {
    // Report, check, graph and dump must succeed, write something and say nothing on standard
    // error. The example's name is in each message because the loop goes on past a failed
    // expectation.
    for (const char* subcommand : {"report", "check", "graph", "dump"}) {
      const Outcome result = run({subcommand, example(name)});
      EXPECT_EQ(result.status, 0) << subcommand << " " << name << ": " << result.err;
      EXPECT_FALSE(result.out.empty()) << subcommand << " " << name;
      EXPECT_TRUE(result.err.empty()) << subcommand << " " << name << ": " << result.err;
    }
    // With --strict a warning also gives a status other than 0, so this proves that the examples
    // are free of warnings, which the plain check above would let pass.
    const Outcome checked = run({"check", "--strict", example(name)});
    EXPECT_EQ(checked.status, 0) << name << ":\n" << checked.out;
  }
}

// Status 2 covers both a wrong command line and a file that does not load. Status 1 is missing
// from this table: it is for a file that loads but has problems, or for a query that fails.
TEST(Command, ExitStatusesTellUsageFromProblems) {
  // The value after the colon is missing, so the text is no JSON and nothing can be loaded from
  // it.
  const std::string broken = writeTemporary("syntax.json", "{\"Settings\": {\"AnalysisType\": }}");
  struct Case {
    std::vector<std::string> arguments;
    int status;
  };
  // The first case passes no argument at all, which counts as wrong usage, while asking for help
  // or the version succeeds, also behind a subcommand.
  const std::vector<Case> cases = {
      {{}, 2},
      {{"frobnicate", example("fluid-structure")}, 2},
      {{"report"}, 2},
      {{"report", temporaryPath("no-such-file.json")}, 2},
      {{"report", broken}, 2},
      {{"check", broken}, 2},
      {{"check", "--bogus", example("fluid-structure")}, 2},
      {{"report", "--format", "yaml", example("fluid-structure")}, 2},
      {{"query", example("fluid-structure")}, 2},
      {{"graph", broken}, 2},
      {{"dump", broken}, 2},
      {{"--help"}, 0},
      {{"report", "--help"}, 0},
      {{"--version"}, 0},
  };
  for (const Case& c : cases) {
    // A failed status alone would not tell which call it came from, so the arguments are joined
    // into one text for the message.
    std::string shown;
    for (const std::string& argument : c.arguments) shown += argument + " ";
    EXPECT_EQ(run(c.arguments).status, c.status) << shown;
  }
}

TEST(Command, ShowsItsVersion) {
  const Outcome result = run({"--version"});
  // Compares the whole output, so nothing may be printed around the version. The number comes from
  // the library's header and needs no change here when it moves on.
  EXPECT_EQ(result.out, std::string("cosim-settings ") + kVersion + "\n");
}

TEST(Command, ReportsASettingsFileErrorWithItsPlace) {
  // A null is correct JSON, so the refusal comes from the rules for settings values and not from
  // the parser. It still stops the load: status 2 and nothing on standard output.
  const std::string path = writeTemporary("null.json", "{\"Settings\": {\"EndTime\": null}}");
  const Outcome result = run({"report", path});
  EXPECT_EQ(result.status, 2);
  EXPECT_TRUE(result.out.empty());
  // Checks the path and the line but not the column or the rest of the wording; the key is looked
  // for separately, anywhere in the message.
  EXPECT_EQ(result.err.rfind(path + ":1:", 0), 0u) << result.err;
  EXPECT_NE(result.err.find("/Settings/EndTime"), std::string::npos) << result.err;
}

TEST(Command, ReadsStandardInputForDash) {
  const Outcome fromFile = run({"check", example("server-coupling")});
  // The two outputs can be compared whole because a good example gives no diagnostic lines, which
  // would begin with the path in one and with "<stdin>" in the other.
  const Outcome fromInput = run({"check", "-"}, example("server-coupling"));
  EXPECT_EQ(fromInput.status, 0) << fromInput.err;
  EXPECT_EQ(fromInput.out, fromFile.out);
  // The dash stands in the place of the file also where more arguments follow it. The names come
  // out one on a line.
  const Outcome names = run({"query", "-", "getInterfaceNames"}, example("server-coupling"));
  EXPECT_EQ(names.out, "Loads\nTemperatures\n");
}

TEST(Command, ExitsWithThreeWhenTheOutputDidNotArrive) {
#ifdef _WIN32
  GTEST_SKIP() << "a full device and a closed standard output are set up by a POSIX shell";
#else
  const std::string file = example("fluid-structure");
  // One call for each way of producing output. Check on the broken example would end with 1 by
  // itself, so it shows that the failed output takes precedence over the problems found.
  const std::vector<std::vector<std::string>> calls = {
      {"report", file},
      {"report", "--format", "json", file},
      {"check", file},
      {"check", example("broken")},
      {"query", file, "getEndTime"},
      {"graph", file},
      {"dump", file},
      {"--help"},
      {"--version"},
  };
  // Two ways for output to fail: a write to /dev/full reports a full device, and ">&-" starts the
  // command with its standard output closed. Standard error stays open and carries the message.
  for (const char* output : {">/dev/full", ">&-"}) {
    for (const std::vector<std::string>& call : calls) {
      const Outcome result = runRedirected(call, output);
      EXPECT_EQ(result.status, 3) << call.front() << " " << output;
      EXPECT_NE(result.err.find("cosim-settings: the output could not be written in full"),
                std::string::npos)
          << call.front() << " " << output << ": " << result.err;
    }
  }
#endif
}

#ifndef _WIN32
// A schema named in bytes that no JSON string holds is a wrong command line, told in words:
// Windows passes every argument as UTF-8.
TEST(Command, RefusesASchemaNameThatIsNoUtf8Text) {
  // The byte 0xFE occurs in no UTF-8 text. Dump and new both take a schema name, so both must turn
  // it down before they write anything.
  const std::vector<std::vector<std::string>> calls = {
      {"dump", "--schema", "\xfe", example("fluid-structure")}, {"new", "--schema", "\xfe"}};
  for (const std::vector<std::string>& call : calls) {
    const Outcome outcome = run(call);
    EXPECT_EQ(outcome.status, 2) << call.front() << ": " << outcome.err;
    EXPECT_TRUE(outcome.out.empty()) << call.front();
    EXPECT_NE(outcome.err.find("the schema must be named in UTF-8 text"), std::string::npos)
        << call.front() << ": " << outcome.err;
    // The JSON library begins its own exception texts with "json.exception"; finding that here
    // would mean that its message reached the user in place of the command's.
    EXPECT_EQ(outcome.err.find("json.exception"), std::string::npos) << outcome.err;
  }
}
#endif

TEST(Command, RefusesASettingsFileLargerThanTheLimit) {
#ifndef _WIN32
  // An endless input, read no further than the limit.
  const Outcome endless = run({"dump", "--max-file-size", "64kb", "/dev/zero"});
  // That the run ends at all is half of the test: /dev/zero has no end, so a command that read its
  // input in full before it measured it would hang here.
  EXPECT_EQ(endless.status, 2);
  // The unit counts in steps of 1024: 64kb is 64 * 1024 = 65536 bytes, the number that the message
  // gives.
  EXPECT_EQ(endless.err,
            "/dev/zero: the input holds more than the limit of 65536 bytes; the limit can "
            "be raised\n");
  // The same source, now as standard input: the message must name "<stdin>" and not a path, and
  // 1kb is 1024 bytes.
  const Outcome fromInput = run({"report", "--max-file-size", "1kb", "-"}, "/dev/zero");
  EXPECT_EQ(fromInput.status, 2);
  EXPECT_NE(fromInput.err.find("<stdin>: the input holds more than the limit of 1024 bytes"),
            std::string::npos)
      << fromInput.err;
  // The default limit holds too.
  EXPECT_EQ(run({"dump", "/dev/zero"}).status, 2);
#endif
  // A regular file over the limit. Check gives this as a diagnostic on standard output, where
  // report and dump write a load error to standard error.
  const Outcome small = run({"check", "--max-file-size", "1kb", example("fluid-structure")});
  EXPECT_EQ(small.status, 2);
  EXPECT_NE(small.out.find(example("fluid-structure") + ": error: the file holds"),
            std::string::npos)
      << small.out;
  // The same file passes under a larger limit, so the refusal above came from the limit and not
  // from the file.
  EXPECT_EQ(run({"check", "--max-file-size", "1mb", example("fluid-structure")}).status, 0);
  // Sizes that would wrap round to no limit, or leave nothing to load, are refused.
  for (const char* size : {"-1", "0", "0KiB", "99999999999999999999999", "18446744073709551616"}) {
    // Read into an unsigned 64-bit number, -1 would become the largest value and
    // 18446744073709551616, which is 2 to the power of 64, would become 0. The refusal must come
    // from the option itself, before the file is judged.
    const Outcome refused = run({"check", "--max-file-size", size, example("fluid-structure")});
    EXPECT_EQ(refused.status, 2) << size;
    EXPECT_NE(refused.err.find("--max-file-size: the size must be a number of bytes from 1 to "),
              std::string::npos)
        << size << ": " << refused.err;
  }
}

TEST(Command, NamesAFileThatCannotBeOpenedWithoutAPlace) {
  const std::string missing = temporaryPath("no-such-file.json");
  for (const char* subcommand : {"report", "graph", "dump"}) {
    // A file that was not opened has no line or column, so the message goes straight from the path
    // to the reason. The comparison is exact and would show an invented place.
    const Outcome result = run({subcommand, missing});
    EXPECT_EQ(result.status, 2) << subcommand;
    EXPECT_EQ(result.err, missing + ": cannot open: No such file or directory\n") << subcommand;
  }
  // Check treats the missing file as a finding: the line goes to standard output in the form of
  // its other diagnostics, with "error:" in it, while the status stays 2.
  const Outcome checked = run({"check", missing});
  EXPECT_EQ(checked.status, 2);
  EXPECT_EQ(diagnosticLines(checked.out, missing),
            std::vector<std::string>{missing + ": error: cannot open: No such file or directory"});
}

TEST(Command, ShowsTheFormatChoicesAsWords) {
  const Outcome check = run({"check", "--help"});
  EXPECT_NE(check.out.find("--format text|json|sarif"), std::string::npos) << check.out;
  EXPECT_NE(check.out.find("--color auto|always|never"), std::string::npos) << check.out;
  // The blank after "json" is needed: without it the text would also match "text|json|sarif", and
  // report would seem to have the right choices even if it offered sarif.
  EXPECT_NE(run({"report", "--help"}).out.find("--format text|json "), std::string::npos);
  EXPECT_EQ(check.out.find("->"), std::string::npos) << check.out;
}

TEST(Report, MarksDefaultsAndShowsFailuresInPlace) {
  // The patch removes two keys that behave differently: "Format" has a default to fall back on,
  // "DisplayName" has none, so its query fails.
  const std::string path = variant(
      "fluid-structure", {{"Settings",
                           {{"OutputControl", {{"AsciiOutput", {{"Format", nullptr}}}}},
                            {"CouplingParticipant", {{"Fluid", {{"DisplayName", nullptr}}}}}}}});
  const Outcome result = run({"report", path});
  // A query that fails inside the report does not change the status: the report as a whole was
  // written. The assertion stops here because the lines below would only repeat the failure.
  ASSERT_EQ(result.status, 0) << result.err;

  const std::string format = reportLine(result.out, "Output", "getAsciiOutputFormat");
  EXPECT_NE(format.find("\"Orkt\"  (default: \"Format\" is absent)"), std::string::npos) << format;
  // Written, even with the default's own value: no mark.
  const std::string ascii = reportLine(result.out, "Output", "getAsciiOutputOption");
  EXPECT_EQ(ascii.find("(default)"), std::string::npos) << ascii;

  // The expected place is the brace that opens Fluid's object: a key that is absent has no place
  // of its own, so the object that lacks it is shown.
  const std::string name = reportLine(result.out, "participant Fluid", "getParticipantDisplayName");
  // Marked with the place and cause that check gives.
  EXPECT_NE(name.find("error: " + path + ":" + placeIn(readFile(path), "\"Fluid\": {", "{") +
                      ": missing key \"DisplayName\" in \"Fluid\""),
            std::string::npos)
      << name;
  // The report goes on past the failure, with the participant's other answers.
  EXPECT_NE(reportLine(result.out, "participant Fluid", "getParticipantType").find("BROSK"),
            std::string::npos);
  // A line from another entity, further down in the report, shows that the failure did not end the
  // groups that follow either.
  EXPECT_NE(reportLine(result.out, "transfer Force", "getRampingOption").find("Linear"),
            std::string::npos);
}

TEST(Report, GroupsByEntityWithOneAnswerColumn) {
  const Outcome result = run({"report", example("server-coupling")});
  ASSERT_EQ(result.status, 0);
  for (const char* heading :
       {"Analysis", "Output", "Library", "  instancing RotorBlades", "Participants",
        "  participant Blade", "    region blade-points", "    variable mode-shape", "Interfaces",
        "  interface Loads", "    side One", "    side Two", "    mapping control",
        "    transfer Force", "  interface Temperatures"}) {
    // The headings carry their indents, two blanks a level: a region is below its participant, and
    // a side, a mapping control and a transfer are below their interface.
    EXPECT_TRUE(hasLine(result.out, heading)) << heading;
  }
  // The suppressed transfer is not listed, so not reported.
  EXPECT_FALSE(hasLine(result.out, "    transfer Temperature Measured"));
  // The label holds the side in brackets because the heading already gives the interface and the
  // transfer. The side is what is left of the query's three arguments.
  EXPECT_NE(reportLine(result.out, "transfer Temperature", "getVariableName(One)")
                .find("\"wall-temperature_source\""),
            std::string::npos);

  // Zero means that no answer has been seen yet. The first one sets the column, and later ones
  // must start their value there whatever their indent and the length of their label.
  std::size_t column = 0;
  for (const std::string& line : lines(result.out)) {
    const std::size_t label = line.find_first_not_of(' ');
    // Two blanks in a row part the label from its value; headings have none and are passed over.
    // In "  getX   5" the label starts at 2, the gap at 6 and the value at 9.
    const std::size_t gap = line.find("  ", label == std::string::npos ? 0 : label);
    if (label == std::string::npos || gap == std::string::npos) continue;
    const std::size_t value = line.find_first_not_of(' ', gap);
    if (column == 0) column = value;
    EXPECT_EQ(value, column) << line;
  }
  // Without this the test would pass on a report in which no line was recognised as an answer and
  // nothing was compared.
  EXPECT_GT(column, 0u);
}

TEST(Report, WritesTheSameRecordsAsJson) {
  const Outcome result = run({"report", "--format", "json", example("server-coupling")});
  ASSERT_EQ(result.status, 0) << result.err;
  const json document = json::parse(result.out);
  EXPECT_EQ(document["version"], kVersion);
  // Stops before the loop below, which would otherwise walk over something that is not a list of
  // groups.
  ASSERT_TRUE(document["groups"].is_array());

  // Each record as a script reads it: its group's section and scope, and the group's
  // arguments followed by its own.
  json records = json::array();
  // Points into "document", which lives and stays unchanged for the whole loop, so the pointer
  // remains good from one round to the next.
  const json* previous = nullptr;
  for (const json& group : document["groups"]) {
    // A group holds every consecutive record of its section, entity and leading arguments.
    if (previous != nullptr) {
      // Two neighbours that agree in section, scope and arguments should have been one group.
      // Groups further apart may agree.
      EXPECT_FALSE((*previous)["section"] == group["section"] &&
                   (*previous)["scope"] == group["scope"] &&
                   (*previous)["arguments"] == group["arguments"])
          << group.dump();
    }
    previous = &group;
    // Taken by value because the steps below complete it with what its group holds; the parsed
    // document stays as the command wrote it.
    for (json record : group["records"]) {
      json arguments = group["arguments"];
      // A record without arguments of its own leaves the key out, so an empty list stands in. With
      // a group for "Loads" and a record that adds "Force", the full list is Loads, Force, as the
      // query is called.
      for (const json& argument : record.value("arguments", json::array())) {
        arguments.push_back(argument);
      }
      record["arguments"] = arguments;
      record["section"] = group["section"];
      record["scope"] = group["scope"];
      records.push_back(record);
    }
  }

  // Looks up by query and full argument list, so the expectations below do not depend on how the
  // command divides arguments between group and record. It gives null when nothing matches, and
  // the expectation on the answer then fails.
  auto find = [&](const std::string& query, const json& arguments) -> json {
    for (const json& record : records) {
      if (record["query"] == query && record["arguments"] == arguments) return record;
    }
    return nullptr;
  };
  const json type = find("getParticipantType", {"MechServer"});
  // An answer of an enumerated type is an object with both the name and the number; plain answers,
  // such as the harmonic index below, are bare values.
  EXPECT_EQ(type["answer"], (json{{"name", "MECH-SRV"}, {"value", 9}}));
  EXPECT_EQ(type["default"], false);
  EXPECT_EQ(type["section"], "Participants");
  // The scope is a list, here of one entry. The outer json::array states that plainly, where
  // nested braces alone leave it to the JSON library to choose between a list and an object.
  EXPECT_EQ(type["scope"], (json::array({{{"kind", "participant"}, {"name", "MechServer"}}})));
  // A query that answers with several names gives a list of strings, in the order in which the
  // text output also prints them.
  EXPECT_EQ(find("getInstancingInstanceNames", {"RotorBlades"})["answer"],
            (json{"Blade 1", "Blade 2", "Blade 3"}));
  // Here the default mark is true, where the participant type above has false: this answer does
  // not come from the file.
  EXPECT_EQ(find("getRampingOption", {"Loads", "Force"})["default"], true);
  EXPECT_EQ(find("getHarmonicIndex", {"Blade", "mode-shape"})["answer"], 2);

  // One record a query run, as in the text report, where an answer line has a gap after
  // its label and a heading has none.
  const Outcome text = run({"report", example("server-coupling")});
  // Counts the text report's answer lines by the gap of two blanks. If either form left out or
  // repeated a query that the other has, the totals would differ.
  std::size_t answered = 0;
  for (const std::string& line : lines(text.out)) {
    const std::size_t label = line.find_first_not_of(' ');
    if (label != std::string::npos && line.find("  ", label) != std::string::npos) ++answered;
  }
  EXPECT_EQ(answered, records.size());
}

// One mistake in a set-up, and the one diagnostic that check gives for it.
struct Mistake {
  // Only names the case in failure messages; nothing is looked up by it.
  const char* what;
  // Null where "text" is given. The file that check sees is then the text itself, and the example
  // plays no part.
  json patch;           // merged into the fluid-structure example, or
  // A null pointer selects the patch. Wrong syntax and doubled keys need raw text, since a parsed
  // document can hold neither.
  const char* text;     // the whole file, where it is no JSON to merge
  // Looked for in the patched example as it is written out again, with members sorted by name, and
  // not in the example's own layout.
  const char* context;  // the diagnostic points at the first "target" after "context"
  const char* target;
  const char* expected;    // "error: message" after the place
  // An empty text is a claim too: check must then offer no suggestion for this mistake.
  const char* suggestion;  // the "did you mean", or empty
  // The strict status follows from this one: 0, for a case with only a warning, becomes 1, and 1
  // and 2 stay as they are.
  int status;              // without --strict
};

// A patch for one participant of the example. The members that "content" does not name stay, so a
// case changes just the one thing it is about.
json participantPatch(const std::string& participant, const json& content) {
  return {{"Settings", {{"CouplingParticipant", {{participant, content}}}}}};
}

// Each entry must lead to exactly one diagnostic. When you add one, choose a change with no second
// effect, such as a removed declaration that other parts still refer to, or the count in the test
// fails.
std::vector<Mistake> plantedMistakes() {
  // An error gives status 1, a warning 0, and a file that does not load 2. For the duplicate key
  // the context "1.0" lies behind the first "EndTime", so the target found is the second, at 3:3,
  // while the message names the first at 2:3.
  return {
      {"lower-case setting string", participantPatch("Fluid", {{"ParticipantType", "brosk"}}),
       nullptr, "\"ParticipantType\"", "\"brosk\"",
       "error: \"ParticipantType\" does not accept \"brosk\"", "BROSK", 1},
      // An integer at a real key loads as a real (300 is 300.0 to JSON); a string does not.
      {"string where a real is meant",
       participantPatch("Structure", {{"Variable", {{"FDNS", {{"InitialScalarValue", "300.0"}}}}}}),
       nullptr, "\"FDNS\": {", "\"300.0\"",
       "error: \"InitialScalarValue\": expected a real number, found the string \"300.0\"", "", 1},
      {"string where an integer is meant",
       {{"Settings", {{"NumberOfSteps", "500"}}}},
       nullptr,
       "\"NumberOfSteps\"",
       "\"500\"",
       "error: \"NumberOfSteps\": expected an integer, found the string \"500\"",
       "",
       1},
      {"side participant missing", fsiInterface({{"SideTwoParticipant", "Structur"}}), nullptr,
       "\"SideTwoParticipant\"", "\"Structur\"", "error: participant \"Structur\" is not declared",
       "Structure", 1},
      {"side region undeclared", fsiInterface({{"SideOneRegions", {"flap-wall", "flap-tip"}}}),
       nullptr, "\"SideOneRegions\"", "\"flap-tip\"",
       "error: region \"flap-tip\" is not declared by participant \"Fluid\"", "", 1},
      {"source variable undeclared", fsiTransfer("Force", {{"SourceVariable", "forces"}}), nullptr,
       "\"SourceVariable\"", "\"forces\"",
       "error: source variable \"forces\" is not declared by participant \"Fluid\"", "force", 1},
      {"target variable undeclared",
       fsiTransfer("Displacement", {{"TargetVariable", "displacment"}}), nullptr,
       "\"TargetVariable\": \"displacment\"", "\"displacment\"",
       "error: target variable \"displacment\" is not declared by participant \"Fluid\"",
       "displacement", 1},
      {"reference frame undefined", fsiInterface({{"SideOneReferenceFrame", "Rotor"}}), nullptr,
       "\"SideOneReferenceFrame\"", "\"Rotor\"",
       "error: reference frame \"Rotor\" is not defined in the settings library", "", 1},
      {"instancing undefined", fsiInterface({{"SideTwoInstancing", "Blades"}}), nullptr,
       "\"SideTwoInstancing\"", "\"Blades\"",
       "error: instancing \"Blades\" is not defined in the settings library", "", 1},
      {"input variable undeclared",
       participantPatch("Fluid",
                        {{"Region", {{"flap-wall", {{"InputVariables", {"displacement", "p"}}}}}}}),
       nullptr, "\"InputVariables\"", "\"p\"",
       "error: input variable \"p\" is not declared by participant \"Fluid\"", "", 1},
      {"missing required key",
       fsiInterface({{"MappingControl", {{"PoorIntersectionThreshold", nullptr}}}}), nullptr,
       "\"MappingControl\"", "{",
       "error: missing key \"PoorIntersectionThreshold\" in \"MappingControl\"", "", 1},
      {"quantity type missing, which its query says in words",
       participantPatch("Structure", {{"Variable", {{"FDNS", {{"QuantityType", nullptr}}}}}}),
       nullptr, "\"FDNS\": {", "{", "error: missing key \"QuantityType\" in \"FDNS\"", "", 1},
      {"quantity type unknown",
       participantPatch("Structure", {{"Variable", {{"FDNS", {{"QuantityType", "Forces"}}}}}}),
       nullptr, "\"FDNS\": {", "\"Forces\"", "error: \"QuantityType\" does not accept \"Forces\"",
       "Force", 1},
      {"side zero target", fsiTransfer("Force", {{"TargetSide", "Zero"}}), nullptr,
       "\"TargetSide\"", "\"Zero\"", "error: \"TargetSide\" does not accept \"Zero\"", "", 1},
      {"relaxation factor above one", fsiTransfer("Force", {{"RelaxationFactor", 1.5}}), nullptr,
       "\"RelaxationFactor\"", "1.5", "warning: the relaxation factor 1.5 is not in (0, 1]", "", 0},
      {"convergence target zero", fsiTransfer("Force", {{"ConvergenceTarget", 0.0}}), nullptr,
       "\"Force\": {", "0.0",
       "warning: the convergence target 0.0 is not positive, so the transfer never converges", "",
       0},
      {"poor-intersection threshold above one",
       fsiInterface({{"MappingControl", {{"PoorIntersectionThreshold", 2.0}}}}), nullptr,
       "\"PoorIntersectionThreshold\"", "2.0",
       "warning: the poor-intersection threshold 2.0 is outside [0, 1]", "", 0},
      {"minimum iterations above the maximum",
       {{"Settings", {{"MinimumIterations", 20}}}},
       nullptr,
       "\"MinimumIterations\"",
       "20",
       "warning: the minimum of 20 coupling iterations is above the maximum of 10",
       "",
       0},
      {"participant analysis type differs",
       participantPatch("Structure", {{"ParticipantAnalysisType", "Steady"}}), nullptr,
       "\"Elastic flap\"", "\"Steady\"",
       "warning: participant \"Structure\" runs a Steady analysis in a Transient coupled analysis",
       "", 0},
      {"dangling link",
       {{"Settings", {{"Shared", {{"$link", "/Settings/Nowhere"}}}}}},
       nullptr,
       "\"Shared\"",
       "{",
       "warning: the link to \"/Settings/Nowhere\" leads to no key",
       "",
       0},
      {"link into itself",
       {{"Settings", {{"Shared", {{"$link", "/Settings/Shared/x"}}}}}},
       nullptr,
       "\"Shared\"",
       "{",
       "error: the link at /Settings/Shared leads into itself",
       "",
       1},
      {"link to the directory that holds it",
       {{"Settings", {{"Shared", {{"Back", {{"$link", "/Settings/Shared"}}}}}}}},
       nullptr,
       "\"Back\"",
       "{",
       "error: the link at /Settings/Shared/Back leads to /Settings/Shared, which holds it",
       "",
       1},
      {"syntax error", nullptr, "{\"Settings\": {\n  \"AnalysisType\": }\n}\n", "\"AnalysisType\"",
       "}",
       "error: syntax error while parsing value - unexpected '}'; expected '[', '{', or a literal",
       "", 2},
      {"duplicate key", nullptr, "{\"Settings\": {\n  \"EndTime\": 1.0,\n  \"EndTime\": 2.0\n}}\n",
       "1.0", "\"EndTime\"",
       "error: duplicate key \"EndTime\" in one object; the first is at line 2, column 3", "", 2},
  };
}

TEST(Check, GivesEachMistakeOneLocatedDiagnosticWithItsFix) {
  for (const Mistake& mistake : plantedMistakes()) {
    std::string path;
    if (mistake.text != nullptr) {
      path = writeTemporary("mistake.json", mistake.text);
    } else {
      path = variant("fluid-structure", mistake.patch);
    }
    // Read back from the file, so that the expected place is counted in the very bytes that the
    // command reads.
    const std::string text = readFile(path);
    const Outcome plain = run({"check", path});
    const std::vector<std::string> found = diagnosticLines(plain.out, path);
    // More than one line would mean that one cause was reported twice or drew others after it. It
    // is an assertion because front() below needs an entry.
    ASSERT_EQ(found.size(), 1u) << mistake.what << ":\n" << plain.out;
    EXPECT_EQ(found.front(),
              path + ":" + placeIn(text, mistake.context, mistake.target) + ": " + mistake.expected)
        << mistake.what << ":\n"
        << plain.out;
    // Built even when no suggestion is expected. It then has empty quotes in it and is not used as
    // a claim about the text: the comparison below asks that the help is present exactly when the
    // suggestion is not empty.
    const std::string suggestion =
        std::string("= help: did you mean \"") + mistake.suggestion + "\"?";
    EXPECT_EQ(plain.out.find(suggestion) != std::string::npos, *mistake.suggestion != '\0')
        << mistake.what << ":\n"
        << plain.out;
    EXPECT_EQ(plain.status, mistake.status) << mistake.what << ":\n" << plain.out;
    // A warning alone passes the plain check but not the strict one; errors and files that do not
    // load keep their status.
    EXPECT_EQ(run({"check", "--strict", path}).status, mistake.status == 0 ? 1 : mistake.status)
        << mistake.what;
  }
}

// A mistake planted among others: check points at the first "target" after "context".
struct Planted {
  // Works as in Mistake, but has to pick its place among several planted values, often in two
  // transfers: the context must be near enough for the first target behind it to be the one meant.
  const char* context;
  const char* target;
  const char* expected;  // "error: message" after the place
};

// Unrelated mistakes in one set-up, each of which check must report once, in one run.
struct Combination {
  const char* what;
  // A whole document and not a patch, because one case copies an interface, which a patch cannot
  // express, and because the test of check's help edits the document in memory.
  json document;
  // May stand in any order: the test sorts the expected lines by their place before it compares.
  std::vector<Planted> mistakes;
};

// Like variant, but it returns the document instead of a path, so that a caller can write it,
// change it and write it again.
json patched(const std::string& name, const json& patch) {
  json document = loadExample(name);
  document.merge_patch(patch);
  return document;
}

// The heat-transfer example with its interface twice: "Interface-2" a copy of "Interface-1".
// The second interface couples regions of its own, so that no variable of a region is
// written twice.
json twoInterfacesOfTheSameTransfers(const json& first, const json& second) {
  // Both transfers are called "Temperature" in both interfaces, so a diagnostic that is placed by
  // the transfer's name alone would land in the wrong one.
  json document = loadExample("conjugate-heat-transfer");
  json& participants = document["Settings"]["CouplingParticipant"];
  participants["Block"]["Region"]["FSIN_2"] = participants["Block"]["Region"]["FSIN_1"];
  participants["Coolant"]["Region"]["channel-wall-2"] =
      participants["Coolant"]["Region"]["channel-wall"];
  json& interfaces = document["Settings"]["CouplingInterface"];
  // Copied before either patch is merged. In the other order the first patch would be carried over
  // into the second interface, and its mistake would be in the file twice.
  interfaces["Interface-2"] = interfaces["Interface-1"];
  interfaces["Interface-2"]["SideOneRegions"] = {"FSIN_2"};
  interfaces["Interface-2"]["SideTwoRegions"] = {"channel-wall-2"};
  // Each patch goes into its own copy, so the two interfaces differ only by the two mistakes and
  // by the regions they couple.
  interfaces["Interface-1"].merge_patch(first);
  interfaces["Interface-2"].merge_patch(second);
  return document;
}

// The cases put mistakes together that could hide or be mistaken for each other: one value refused
// at two keys, a transfer of one name in two interfaces, an error beside a setting that the
// analysis does not use.
std::vector<Combination> combinedMistakes() {
  const json fluid = {{"Settings", {{"CouplingParticipant", {{"Fluid", nullptr}}}}}};
  // The negative counts are answered as unsigned 32-bit numbers, which is where the figures in
  // their messages come from: 4294967296 - 5 = 4294967291 and 4294967296 - 1 = 4294967295.
  return {
      {"a listing's mistake beside a sibling's",
       patched("fluid-structure",
               fsiInterface(
                   {{"DataTransfer",
                     {{"Force", {{"Suppress", "false"}}},
                      {"Displacement", {{"TargetSide", "two"}, {"RelaxationFactor", 1.5}}}}}})),
       {{"\"Displacement\": {", "\"two\"", "error: \"TargetSide\" does not accept \"two\""},
        {"\"Displacement\": {", "1.5", "warning: the relaxation factor 1.5 is not in (0, 1]"},
        {"\"Force\": {", "\"false\"",
         "error: \"Suppress\": expected true or false, found the string \"false\""}}},
      {"an undeclared participant and a quoted limit",
       patched("fluid-structure",
               {{"Settings",
                 {{"MaximumIterations", "15"},
                  {"CouplingInterface", {{"Interface-1", {{"SideOneParticipant", "Gass"}}}}}}}}),
       {{"\"MaximumIterations\"", "\"15\"",
         "error: \"MaximumIterations\": expected an integer, found the string \"15\""},
        {"\"SideOneParticipant\"", "\"Gass\"", "error: participant \"Gass\" is not declared"}}},
      {"an unknown type and a fractional limit",
       patched("fluid-structure",
               {{"Settings",
                 {{"MaximumIterations", 15.5},
                  {"CouplingParticipant", {{"Fluid", {{"ParticipantType", "Tarven"}}}}}}}}),
       {{"\"MaximumIterations\"", "15.5",
         "error: \"MaximumIterations\": expected an integer, found the real number 15.5"},
        {"\"ParticipantType\"", "\"Tarven\"",
         "error: \"ParticipantType\" does not accept \"Tarven\""}}},
      {"a misspelt required key and a mistyped region",
       patched("fluid-structure", fsiInterface({{"SideTwoRegions", nullptr},
                                                {"SideTwoRegion", {"FSIN_1"}},
                                                {"SideOneRegions", {"flap-wal"}}})),
       {{"\"SideOneRegions\"", "\"flap-wal\"",
         "error: region \"flap-wal\" is not declared by participant \"Fluid\""},
        {"\"SideTwoParticipant\"", "\"SideTwoRegion\"",
         "error: \"SideTwoRegion\" is not a known key; \"SideTwoRegions\" is required here"}}},
      {"two transfers of one name in two interfaces",
       twoInterfacesOfTheSameTransfers(
           {{"DataTransfer", {{"Temperature", {{"TargetSide", "two"}}}}}},
           {{"DataTransfer", {{"Temperature", {{"RelaxationFactor", "0.8"}}}}}}),
       {{"\"Interface-1\"", "\"two\"", "error: \"TargetSide\" does not accept \"two\""},
        {"\"Interface-2\"", "\"0.8\"",
         "error: \"RelaxationFactor\": expected a real number, found the string \"0.8\""}}},
      {"two refused strings of the same value",
       patched("fluid-structure", fsiTransfer("Force", {{"RampingOption", "none"},
                                                        {"Stabilization", {{"Option", "none"}}}})),
       {{"\"RampingOption\"", "\"none\"", "error: \"RampingOption\" does not accept \"none\""},
        {"\"Option\": \"none\"", "\"none\"", "error: \"Option\" does not accept \"none\""}}},
      {"two refused strings of the same value in one participant",
       patched("fluid-structure",
               participantPatch("Fluid", {{"ParticipantType", "Steady2"},
                                          {"ParticipantAnalysisType", "Steady2"}})),
       {{"\"ParticipantAnalysisType\"", "\"Steady2\"",
         "error: \"ParticipantAnalysisType\" does not accept \"Steady2\""},
        {"\"ParticipantType\"", "\"Steady2\"",
         "error: \"ParticipantType\" does not accept \"Steady2\""}}},
      {"an unknown analysis type and a hidden mapping type",
       patched("fluid-structure",
               {{"Settings",
                 {{"AnalysisType", "steady"},
                  {"EndTimeBased", nullptr},
                  {"EndTime", nullptr},
                  {"NumberOfSteps", nullptr},
                  {"CouplingParticipant",
                   {{"Fluid", {{"ParticipantAnalysisType", "Steady"}}},
                    {"Structure", {{"ParticipantAnalysisType", "Steady"}}}}},
                  {"CouplingInterface",
                   {{"Interface-1",
                     {{"DataTransfer",
                       {{"Force", {{"Suppress", true}, {"MappingType", "conservative"}}}}}}}}}}}}),
       {{"\"AnalysisType\"", "\"steady\"", "error: \"AnalysisType\" does not accept \"steady\""},
        {"\"Force\": {", "\"conservative\"",
         "warning: \"MappingType\" does not accept \"conservative\""}}},
      {"a misspelt required key and negative counts",
       patched("fluid-structure",
               {{"Settings",
                 {{"NumberOfSteps", -1},
                  {"MaximumIterations", -5},
                  {"CouplingInterface",
                   {{"Interface-1",
                     {{"DataTransfer",
                       {{"Displacement",
                         {{"RelaxationFactor", nullptr}, {"RelaxationFacter", 0.75}}}}}}}}}}}}),
       {{"\"MaximumIterations\"", "-5",
         "error: \"MaximumIterations\" is -5: its query reads a count without a sign and answers "
         "4294967291"},
        {"\"NumberOfSteps\"", "-1",
         "error: \"NumberOfSteps\" is -1: its query reads a count without a sign and answers "
         "4294967295"},
        {"\"Displacement\": {", "\"RelaxationFacter\"",
         "error: \"RelaxationFacter\" is not a known key; \"RelaxationFactor\" is required here"}}},
      {"values that a one-way analysis hides, and a missing name",
       patched(
           "fluid-structure",
           {{"Settings",
             {{"IsOptimizedOneWay", true},
              {"CouplingInterface",
               {{"Interface-1",
                 {{"DisplayName", nullptr},
                  {"DataTransfer",
                   {{"Force", {{"RampingOption", "none"}, {"RelaxationFactor", "0.5"}}}}}}}}}}}}),
       {{"\"Interface-1\"", "{", "error: missing key \"DisplayName\" in \"Interface-1\""},
        {"\"Force\": {", "\"none\"", "warning: \"RampingOption\" does not accept \"none\""},
        {"\"Force\": {", "\"0.5\"",
         "warning: \"RelaxationFactor\": expected a real number, found the string \"0.5\""},
        // The well-formed values that the override hides are named too.
        {"\"Force\": {", "\"Quasi-Newton\"",
         "warning: the run does not use \"Option\": the analysis is an optimized one-way analysis"},
        {"\"Displacement\": {", "0.75",
         "warning: the run does not use \"RelaxationFactor\": the analysis is an optimized one-way "
         "analysis"},
        {"\"Displacement\": {", "\"None\"",
         "warning: the run does not use \"RampingOption\": the analysis is an optimized one-way "
         "analysis"},
        {"\"Displacement\": {", "\"Quasi-Newton\"",
         "warning: the run does not use \"Option\": the analysis is an optimized one-way analysis"},
        {"\"MaximumIterations\"", "10",
         "warning: the run does not use \"MaximumIterations\": the analysis is an optimized "
         "one-way analysis"},
        {"\"MinimumIterations\"", "1",
         "warning: the run does not use \"MinimumIterations\": the analysis is an optimized "
         "one-way analysis"}}},
      {"values where objects belong",
       patched("fluid-structure",
               {{"Settings",
                 {{"CouplingParticipant", {{"Structure", 5}}},
                  {"CouplingInterface",
                   {{"Interface-1", {{"MappingControl", 5}, {"DisplayName", {{"a", 1}}}}}}}}}}),
       {{"\"Structure\": 5", "5", "error: \"Structure\": expected an object, found the integer 5"},
        {"\"DisplayName\": {", "{", "error: \"DisplayName\": expected a string, found an object"},
        {"\"MappingControl\"", "5",
         "error: \"MappingControl\": expected an object, found the integer 5"}}},
      {"no time steps and an undefined frame",
       patched("fluid-structure", {{"Settings",
                                    {{"NumberOfSteps", 0},
                                     {"CouplingInterface",
                                      {{"Interface-1", {{"SideOneReferenceFrame", "Rotor"}}}}}}}}),
       {{"\"NumberOfSteps\"", "0", "warning: a transient analysis of 0 steps runs no time step"},
        {"\"SideOneReferenceFrame\"", "\"Rotor\"",
         "error: reference frame \"Rotor\" is not defined in the settings library"}}},
  };
}

TEST(Check, ReportsEachOfSeveralMistakesOnceInOneRun) {
  for (const Combination& combination : combinedMistakes()) {
    const std::string path = writeTemporary("combination.json", combination.document.dump(2));
    // The places are worked out from the written file and not listed by hand, so a change to the
    // example that moves lines needs no change in the cases.
    const std::string text = readFile(path);
    std::vector<std::string> expected;
    for (const Planted& mistake : combination.mistakes) {
      expected.push_back(path + ":" + placeIn(text, mistake.context, mistake.target) + ": " +
                         mistake.expected);
    }
    std::sort(expected.begin(), expected.end(), [&](const std::string& a, const std::string& b) {
      const auto place = [&](const std::string& line) {
        // Cuts off the path and its colon, so that "9:26: error" is left, of which the reads below
        // take 9, the colon and 26. A line with "(not in the file)" reads as 0, 0, sorts first and
        // then fails the comparison.
        std::istringstream in(line.substr(path.size() + 1));
        std::size_t row = 0;
        std::size_t column = 0;
        char colon = 0;
        in >> row >> colon >> column;
        return std::make_pair(row, column);
      };
      return place(a) < place(b);
    });
    const Outcome result = run({"check", path});
    // Compares the complete lists, so a missing, an extra and a doubled diagnostic each fail here,
    // as does a wrong order.
    EXPECT_EQ(diagnosticLines(result.out, path), expected) << combination.what << ":\n"
                                                           << result.out;
  }
}

// The fixes of check's JSON output applied to "document": a "did you mean" replaces the value
// or, for an unknown key, renames the member; a help that adds a member or rewrites the value
// writes the value it shows.
json withFixesApplied(json document, const json& diagnostics) {
  // The document is the function's own copy, and each diagnostic is applied to the result of those
  // before it. One with neither a suggestion nor a help that is understood below leaves it
  // unchanged.
  for (const json& diagnostic : diagnostics) {
    // The pointer names the member that the diagnostic is about, also when that member is absent
    // and has to be added.
    const json::json_pointer pointer(diagnostic.at("pointer").get<std::string>());
    if (diagnostic.at("suggestion").is_string()) {
      // Here the name is wrong and the value is right, so the suggestion is a new name. Under the
      // other rules it is a new value.
      if (diagnostic.at("rule") == "unknown-key") {
        json& parent = document[pointer.parent_pointer()];
        // The value is copied to the new name before the old member goes. With "RelaxationFacter":
        // 0.75 and the suggestion "RelaxationFactor", the parent ends up with "RelaxationFactor":
        // 0.75 and without the misspelt member.
        parent[diagnostic.at("suggestion").get<std::string>()] = parent[pointer.back()];
        parent.erase(pointer.back());
      } else {
        document[pointer] = diagnostic.at("suggestion");
      }
      // A suggestion settles the diagnostic. Reading its help as well could write to a member that
      // has just been renamed, and so bring it back.
      continue;
    }
    // The help is null where check has none to give; reading it as a string would then throw.
    if (!diagnostic.at("help").is_string()) continue;
    const std::string help = diagnostic.at("help");
    const std::string unquote = " without the quotes";
    if (help.rfind("add \"", 0) == 0 && help.find("\": ") != std::string::npos) {
      // Skips the three characters that end the key, quote, colon and blank, and parses the rest
      // as JSON: from add "A": 1 it takes 1. Writing through the pointer creates the member if it
      // does not exist yet.
      document[pointer] = json::parse(help.substr(help.find("\": ") + 3));
    } else if (help.rfind("write ", 0) == 0 && help.size() > unquote.size() &&
               help.compare(help.size() - unquote.size(), unquote.size(), unquote) == 0) {
      // For "write 10 without the quotes", 27 characters long, 6 at the front and 19 at the end
      // are cut off. The 2 that remain, "10", are parsed into a number and not kept as a string.
      document[pointer] = json::parse(help.substr(6, help.size() - 6 - unquote.size()));
    }
  }
  return document;
}

TEST(Check, ItsFixesLeaveFewerProblemsAndNoNewOne) {
  // All setups go through the same loop: the combined mistakes, and then one setup for each
  // required key that is taken away.
  std::vector<std::pair<std::string, json>> setups;
  for (const Combination& combination : combinedMistakes()) {
    setups.emplace_back(combination.what, combination.document);
  }
  // The removed keys cover values that check can only propose in the help, as there is nothing in
  // the file to correct. A single missing key also makes it clear which proposal failed.
  const std::vector<std::pair<const char*, json>> missing = {
      {"side regions", fsiInterface({{"SideTwoRegions", nullptr}})},
      {"side participant", fsiInterface({{"SideOneParticipant", nullptr}})},
      {"relaxation factor", fsiTransfer("Displacement", {{"RelaxationFactor", nullptr}})},
      {"target side", fsiTransfer("Force", {{"TargetSide", nullptr}})},
      {"target variable", fsiTransfer("Displacement", {{"TargetVariable", nullptr}})},
      {"poor-intersection threshold",
       fsiInterface({{"MappingControl", {{"PoorIntersectionThreshold", nullptr}}}})},
      {"participant display name", participantPatch("Fluid", {{"DisplayName", nullptr}})},
      {"quantity type",
       participantPatch("Structure", {{"Variable", {{"FDNS", {{"QuantityType", nullptr}}}}}})},
      {"region input variables",
       participantPatch("Structure", {{"Region", {{"FSIN_1", {{"InputVariables", nullptr}}}}}})},
  };
  for (const auto& [what, patch] : missing) {
    setups.emplace_back(std::string("missing ") + what, patched("fluid-structure", patch));
  }
  for (const auto& [what, document] : setups) {
    // The two files have names of their own, so that both are still there to look at when an
    // expectation fails.
    const std::string before = writeTemporary("unfixed.json", document.dump(2));
    const json found = json::parse(run({"check", "--format", "json", before}).out);
    // A problem is known by its rule and its pointer, not by its line: the applied changes move
    // lines, and those must not make an old problem look new.
    std::set<std::pair<std::string, std::string>> known;
    for (const json& diagnostic : found.at("diagnostics")) {
      known.emplace(diagnostic.at("rule"), diagnostic.at("pointer"));
      // A value that an override hides stays unused once it is well formed.
      if (diagnostic.at("notes").dump().find("no query reads it while") != std::string::npos) {
        // While the value is malformed, check reports only that. Once it is well formed, the
        // override is what remains to be said about it, at the same pointer under another rule, so
        // that pair is admitted in advance.
        known.emplace("overridden-value", diagnostic.at("pointer"));
      }
    }
    const json fixed = withFixesApplied(document, found.at("diagnostics"));
    const std::string after = writeTemporary("fixed.json", fixed.dump(2));
    const json left = json::parse(run({"check", "--format", "json", after}).out);
    // Where check knows no fix (an undefined reference frame), nothing changes.
    if (fixed != document) {
      // A change that removes one problem and brings another, or that has no effect, leaves the
      // count as it was and fails here.
      EXPECT_LT(left.at("diagnostics").size(), found.at("diagnostics").size()) << what;
    }
    for (const json& diagnostic : left.at("diagnostics")) {
      // What is left may only be what was there before, or the admitted pairs for overridden
      // values. A proposed value that is itself refused would be a new pair.
      EXPECT_EQ(known.count({diagnostic.at("rule"), diagnostic.at("pointer")}), 1u)
          << what << ": the fix made " << diagnostic.dump();
    }
  }
}

// A store message cuts a long name; the place comes from the key itself, whole.
TEST(Check, PlacesAMistakeOfAParticipantWithALongName) {
  // Long enough for the library's message to shorten it; the diagnostic must give all 300 letters
  // all the same, and point at the right object.
  const std::string name(300, 'F');
  json document = loadExample("fluid-structure");
  json& participants = document["Settings"]["CouplingParticipant"];
  // Renames the participant by copying it and erasing the old member, as JSON objects have no
  // rename.
  participants[name] = participants["Fluid"];
  participants.erase("Fluid");
  // This is the one planted mistake. Removing it under the new name gives a message that has to
  // contain that name.
  participants[name].erase("DisplayName");
  // The interface must follow the rename; otherwise its reference to "Fluid" would be a second
  // mistake, and the list of one line below would not match.
  document["Settings"]["CouplingInterface"]["Interface-1"]["SideOneParticipant"] = name;
  const std::string path = writeTemporary("long-name.json", document.dump(2));
  const Outcome result = run({"check", path});
  EXPECT_EQ(
      diagnosticLines(result.out, path),
      std::vector<std::string>{path + ":" + placeIn(readFile(path), "\"" + name + "\": {", "{") +
                               ": error: missing key \"DisplayName\" in \"" + name + "\""})
      << result.out;
}

TEST(Check, FindsEveryMistakePlantedInTheBrokenExample) {
  // One diagnostic for each planted mistake, in the order of the file.
  const std::string path = example("broken");
  // The places are fixed numbers here, unlike in the tests that build their files: inserting or
  // removing a line in the broken example means changing them in this list and in the places below
  // that show its line numbers.
  const std::vector<std::string> expected = {
      path + ":9:26: error: \"MaximumIterations\": expected an integer, found the string \"10\"",
      path + ":76:40: error: input variable \"TEMP\" is not declared by participant \"Structure\"",
      path + ":105:41: error: region \"flap-tip\" is not declared by participant \"Fluid\"",
      path +
          ":109:34: error: reference frame \"RotatingFrame\" is not defined in the settings "
          "library",
      path + ":110:27: error: missing key \"PoorIntersectionThreshold\" in \"MappingControl\"",
      path + ":126:25: error: \"Option\" does not accept \"QuasiNewton\"",
      path +
          ":137:31: error: target variable \"mesh-displacement\" is not declared by "
          "participant \"Fluid\"",
      path + ":155:31: error: participant \"Thermal\" is not declared",
  };
  const Outcome result = run({"check", path});
  EXPECT_EQ(result.status, 1);
  // The complete list in file order, so check may neither stop at the first mistake nor add
  // anything that merely follows from one.
  EXPECT_EQ(diagnosticLines(result.out, path), expected) << result.out;
  // Each cause once, with the queries that it breaks and the fix.
  for (const char* line :
       {"    = note: getStabilizationOption and isQuasiNewton fail because of this",
        "    = help: did you mean \"Quasi-Newton\"?",
        "    = note: isServerInterface, getTopology and getRegionDiscretization fail because of "
        "this",
        "  = help: write 10 without the quotes", "126 |               \"Option\": \"QuasiNewton\",",
        "    |                         ^~~~~~~~~~~~~"}) {
    EXPECT_TRUE(hasLine(result.out, line)) << line << "\n" << result.out;
  }
  // The summary counts the causes listed above, not the queries that fail because of them.
  EXPECT_EQ(lines(result.out).back(), "8 errors, 0 warnings");
}

TEST(Check, TellsALinkCycleAtItsPlaceAndGoesOn) {
  const struct {
    const char* text;
    const char* expected;
  } cycles[] = {
      {R"({"Settings": {"A": {"$link": "/Settings/A/x"}}})",
       ":1:20: error: the link at /Settings/A leads into itself"},
      {R"({"Settings":{"D":{"E":{"$link":"/Settings/D"}}}})",
       ":1:23: error: the link at /Settings/D/E leads to /Settings/D, which holds it"},
  };
  for (const auto& cycle : cycles) {
    // Both texts are one line, so the column can be counted by hand. In the first, the brace that
    // opens the link is the 20th byte; in the second, which has no blanks, it is the 23rd.
    const std::string path = writeTemporary("cycle.json", cycle.text);
    const Outcome check = run({"check", path});
    // Status 1 and not 2: the file loads although a link in it cannot be followed, so check can go
    // on and give its findings as usual.
    EXPECT_EQ(check.status, 1) << check.err;
    EXPECT_TRUE(hasLine(check.out, path + cycle.expected)) << check.out;
    EXPECT_EQ(check.err, "");
    // The report lists every answer, the failing ones at their causes.
    const Outcome report = run({"report", path});
    // The cycle makes the report's queries fail where they stand. The report itself still comes to
    // its end, and even its first section shows the error with the file and line.
    EXPECT_EQ(report.status, 0) << report.err;
    EXPECT_NE(reportLine(report.out, "Analysis", "getAnalysisType").find("error: " + path + ":1:"),
              std::string::npos)
        << report.out;
  }
}

TEST(Check, NamesStandardInput) {
  const Outcome result = run({"check", "-"}, example("broken"));
  EXPECT_EQ(result.status, 1);
  const std::vector<std::string> found = diagnosticLines(result.out, "<stdin>");
  // Asserted before front() is used. Eight is also the number of mistakes that the test on the
  // named file expects, so nothing is lost on the way through standard input.
  ASSERT_EQ(found.size(), 8u) << result.out;
  EXPECT_EQ(
      found.front(),
      "<stdin>:9:26: error: \"MaximumIterations\": expected an integer, found the string \"10\"");
}

// The command's page shows a real run of check on the broken example; it must stay one.
TEST(Check, RunsOnTheBrokenExampleAsItsPageShows) {
  // The page lies beside the examples directory, so the source tree is reached from the path of
  // the examples.
  const std::string root = kExamples + "/..";
  const std::string readme = readFile(root + "/doc/command.md");
  const std::string command = "build/default/tools/cosim-settings check examples/broken.json\n";
  const std::size_t start = readme.find(command);
  // Holds on Windows too, since it comes before the skip: a page that no longer contains this very
  // command line is noticed on each platform.
  ASSERT_NE(start, std::string::npos);
  std::string shown;
  for (const std::string& line : lines(readme.substr(start + command.size()))) {
    // The page shows the output as shell comments below the command. The first line that does not
    // begin with "#" ends it.
    if (line.rfind("#", 0) != 0) break;
    // Takes off the "# " in front, so "# text" becomes "text". A bare "#" is an empty output line,
    // and cutting two characters from it would go past its end.
    shown += line.size() > 2 ? line.substr(2) + "\n" : "\n";
  }
#ifdef _WIN32
  GTEST_SKIP() << "the page's run is a POSIX shell command";
#else
  const std::string out = temporaryPath("readme-run");
  // Run from the root of the tree with the relative path, because the diagnostics repeat the path
  // as it was given and the page shows it that way. Only the executable is named differently from
  // the page.
  const Outcome result = runShell("cd " + shellQuoted(root) + " && " + shellQuoted(kExecutable) +
                                  " check examples/broken.json >" + shellQuoted(out));
  EXPECT_NE(result.status, 0);
  // Compares the output in full, so a changed wording, a moved line in the example or a new note
  // means that the page must be brought up to date as well.
  EXPECT_EQ(shown, readFile(out));
#endif
}

TEST(Check, CountsWarningsAsProblemsOnlyWhenStrict) {
  const std::string path =
      variant("fluid-structure", fsiTransfer("Force", {{"RelaxationFactor", 0.0}}));
  // 0.0 lies just outside the accepted range (0, 1], which leaves out its lower end. That is worth
  // a warning and not an error.
  const Outcome plain = run({"check", path});
  EXPECT_EQ(plain.status, 0);
  EXPECT_EQ(lines(plain.out).back(), "0 errors, 1 warning");
  const Outcome strict = run({"check", "--strict", path});
  EXPECT_EQ(strict.status, 1);
  // The strict run finds the same and counts the same; only the status changes, and the summary
  // says why, since "0 errors" beside a failure would puzzle.
  EXPECT_EQ(lines(strict.out).back(),
            "0 errors, 1 warning; with --strict, warnings fail the check");
}

TEST(Check, LeavesOutWhatASteadyAnalysisDoesNotRead) {
  // In braces, two strings make a list of two. Put inside another pair of braces, as below, the
  // JSON library reads that list as one member, so each participant gets an object with this key
  // and value.
  const json steady = {"ParticipantAnalysisType", "Steady"};
  const std::string path =
      variant("fluid-structure",
              {{"Settings",
                {{"AnalysisType", "Steady"},
                 {"EndTimeBased", nullptr},
                 {"EndTime", nullptr},
                 {"NumberOfSteps", nullptr},
                 {"CouplingParticipant", {{"Fluid", {steady}}, {"Structure", {steady}}}}}}});
  // The patch takes away the settings of the time steps, which a steady analysis has no need of.
  // The participants change along with the analysis, since a transient one in a steady run would
  // draw a warning, which --strict would count.
  const Outcome result = run({"check", "--strict", path});
  EXPECT_EQ(result.status, 0) << result.out;
}

TEST(Check, ColoursOnlyWhenAsked) {
  const std::string path = example("broken");
  // The escape byte begins each colour sequence, so its absence shows that a captured output holds
  // no colours at all unless they are asked for.
  EXPECT_EQ(run({"check", path}).out.find('\033'), std::string::npos);
  // The sequence before "error:" is bold and red. The option is written here with an equals sign
  // and its value in one argument.
  EXPECT_NE(run({"check", "--color=always", path}).out.find("\033[1;31merror:"), std::string::npos);
  EXPECT_EQ(run({"check", "--color=never", path}).out.find('\033'), std::string::npos);
}

// The JSON and SARIF outputs read back, each with the diagnostics of the text output.
TEST(Check, WritesTheSameDiagnosticsAsJsonAndSarif) {
  const std::string missing = temporaryPath("no-such-file.json");
  const std::string syntax = writeTemporary("syntax.json", "{\"Settings\": {\"EndTime\": }}");
  // Three kinds of outcome: a file that loads and has problems, one that fails with a place, and
  // one that fails without a place.
  for (const std::string& path : {example("broken"), syntax, missing}) {
    const std::vector<std::string> text = diagnosticLines(run({"check", path}).out, path);
    const Outcome asJson = run({"check", "--format", "json", path});
    const json document = json::parse(asJson.out);
    const json& diagnostics = document["diagnostics"];
    const Outcome asSarif = run({"check", "--format", "sarif", path});
    // The format may change how the findings are written but not the status, which scripts go by.
    EXPECT_EQ(asSarif.status, asJson.status) << path;
    const json sarif = json::parse(asSarif.out);
    EXPECT_EQ(sarif["version"], "2.1.0");
    const json& results = sarif["runs"][0]["results"];
    const json& rules = sarif["runs"][0]["tool"]["driver"]["rules"];
    // Asserted because the loop below reads both lists with one index.
    ASSERT_EQ(diagnostics.size(), results.size()) << path;
    if (path == missing) {
      // No place to give: the file alone.
      EXPECT_EQ(diagnostics[0]["line"], nullptr);
      EXPECT_EQ(document["loaded"], false);
      EXPECT_EQ(diagnostics[0]["message"], "cannot open: No such file or directory");
      continue;
    }
    ASSERT_EQ(diagnostics.size(), text.size()) << path;
    for (std::size_t i = 0; i < text.size(); ++i) {
      const json& diagnostic = diagnostics[i];
      // Puts the text output's line together again from the JSON fields, such as path, 126, 25,
      // "error" and the message, so the two forms are compared field by field through one string.
      EXPECT_EQ(text[i], path + ":" + std::to_string(diagnostic["line"].get<int>()) + ":" +
                             std::to_string(diagnostic["column"].get<int>()) + ": " +
                             diagnostic["severity"].get<std::string>() + ": " +
                             diagnostic["message"].get<std::string>());
      const json& result = results[i];
      EXPECT_EQ(result["ruleId"], diagnostic["rule"]);
      // A SARIF result names its rule twice, by id and by its index in the list of rules. Both
      // must lead to the same rule.
      EXPECT_EQ(rules[result["ruleIndex"].get<std::size_t>()]["id"], result["ruleId"]);
      EXPECT_EQ(result["level"], diagnostic["severity"]);
      const json& region = result["locations"][0]["physicalLocation"]["region"];
      EXPECT_EQ(region["startLine"], diagnostic["line"]);
      EXPECT_EQ(region["startColumn"], diagnostic["column"]);
      // Only the beginning is compared, as the SARIF text may go on after the message.
      EXPECT_EQ(result["message"]["text"].get<std::string>().rfind(diagnostic["message"], 0), 0u);
    }
  }
  const json broken = json::parse(run({"check", "--format", "json", example("broken")}).out);
  const json& option = broken["diagnostics"][5];
  EXPECT_EQ(option["suggestion"], "Quasi-Newton");
  // The JSON form gives each affected query with its arguments, where the text form names the
  // queries in a note.
  EXPECT_EQ(option["queries"], (json{"getStabilizationOption(Interface-1, Force)",
                                     "isQuasiNewton(Interface-1, Force)"}));
  // The library's own wording is kept beside check's, for those who know the error from a program
  // that uses the library.
  EXPECT_EQ(option["libraryMessage"], "getStabilizationOption: unsupported option QuasiNewton");
  EXPECT_EQ(option["pointer"],
            "/Settings/CouplingInterface/Interface-1/DataTransfer/Force/Stabilization/Option");
}

TEST(Check, AcceptsWhatNeedsNoDefinition) {
  // An expression has no source variable; the global frame and the empty instancing need
  // no entry in the library, which may be missing altogether.
  const std::string path = variant(
      "fluid-structure",
      {{"Settings",
        {{"Library", nullptr},
         {"CouplingInterface",
          {{"Interface-1",
            {{"SideOneInstancing", ""},
             {"DataTransfer",
              {{"Force", {{"Option", "UsingExpression"}, {"SourceVariable", nullptr}}}}}}}}}}}});
  // Run strictly, so that an unneeded warning about any of these omissions fails the test as an
  // error would.
  const Outcome result = run({"check", "--strict", path});
  EXPECT_EQ(result.status, 0) << result.out;
}

TEST(Check, PrintsEveryFailureAndItsCount) {
  // Without its participant type, every query that needs the type fails, each on its line.
  const std::string path = variant(
      "fluid-structure",
      {{"Settings", {{"CouplingParticipant", {{"Fluid", {{"ParticipantType", nullptr}}}}}}}});
  const Outcome result = run({"check", "--by-query", path});
  EXPECT_EQ(result.status, 1);
  // Each name ends with its colon, so the match is on the whole call with its arguments. The
  // queries listed reach from the participant itself to the interface and to the set-up as a
  // whole.
  for (const char* query : {"getParticipantType(Fluid): ", "isFMU(Fluid): ",
                            "isServerInterface(Interface-1): ", "allServerTransfers(): "}) {
    bool found = false;
    for (const std::string& line : lines(result.out)) found = found || line.rfind(query, 0) == 0;
    EXPECT_TRUE(found) << query << "\n" << result.out;
  }
  // Each failing query with the place of its one cause.
  std::size_t failing = 0;
  for (const std::string& line : lines(result.out)) {
    if (line.rfind("  because of ", 0) == 0) {
      ++failing;
      // Each reason must be the same line, the brace that opens Fluid: many queries fail, but they
      // fail for one cause.
      EXPECT_EQ(line, "  because of " + path + ":" + placeIn(readFile(path), "\"Fluid\": {", "{") +
                          ": missing key \"ParticipantType\" in \"Fluid\"");
    }
  }
  // At least the four queries named above fail. The exact number is left open, so that a new query
  // that needs the type does not break the test.
  EXPECT_GT(failing, 3u);
  // The failing queries were counted from the output itself, so the summary is held against the
  // lines above it. The causes are counted apart from them.
  EXPECT_EQ(lines(result.out).back(),
            std::to_string(failing) + " failing queries; 1 error, 0 warnings");

  const Outcome asJson = run({"check", "--format", "json", path});
  EXPECT_EQ(asJson.status, 1);
  const json document = json::parse(asJson.out);
  // Problems are causes, so one missing key is one problem however many entries the list of
  // failing queries has.
  EXPECT_EQ(document["problems"], 1);
  EXPECT_EQ(document["failingQueries"].size(), failing);
  // The type tells a key that was not found from other failures of a query, which carry types such
  // as std::runtime_error.
  EXPECT_EQ(document["failingQueries"][0]["error"]["type"], "Database::NotFound");
}

TEST(Query, AnswersForEveryArgumentKind) {
  struct Case {
    std::vector<std::string> call;
    std::string out;
  };
  // Enumerated answers print as the name with the number in brackets, lists as one entry a line.
  // An empty list prints nothing, while an empty string prints a bare newline, so a script can
  // tell the two apart. The two calls of getRegionDiscretization differ only in what their
  // arguments name.
  const std::vector<Case> cases = {
      {{"getEndTime"}, "0.02\n"},
      {{"getNumberOfSteps"}, "200\n"},
      {{"getParticipantType", "MechServer"}, "MECH-SRV (9)\n"},          // participant
      {{"getRegionTopology", "Blade", "blade-points"}, "Volume (3)\n"},  // region
      {{"getHarmonicIndex", "Blade", "mode-shape"}, "2\n"},              // variable
      {{"getInterfaceDisplayName", "Loads"}, "Blade loads\n"},           // interface
      {{"getParticipantName", "Loads", "One"}, "MechServer\n"},          // side by name
      {{"getParticipantName", "Loads", "2"}, "Blade\n"},                 // side by number
      {{"getTransferDisplayName", "Loads", "Mode"}, "Mode shape\n"},     // transfer
      {{"getVariableName", "Temperatures", "Temperature", "One"}, "wall-temperature_source\n"},
      {{"getInstancingInstanceNames", "RotorBlades"}, "Blade 1\nBlade 2\nBlade 3\n"},  // instancing
      {{"isServerParticipant", "MECH-SRV"}, "true\n"},  // type by code
      {{"isServerParticipant", "1"}, "false\n"},        // type by number
      {{"getRegionDiscretization", "Blade", "blade-points"}, "Point Cloud Region (1)\n"},
      {{"getRegionDiscretization", "Temperatures", "Two"}, "Point Cloud Region (1)\n"},
      {{"getFaceAlignment", "Temperatures"}, "OppositeOrientation (-1)\n"},
      {{"getTransferNames", "Temperatures"}, "Temperature\n"},
      {{"getParticipantRegionNames", "FlowServer"}, "passage-wall\n"},
      {{"getInputVariableNames", "FlowServer", "passage-wall"}, ""},  // empty list: no line
      {{"getInstancingForInterfaceSide", "Loads", "One"}, "\n"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> arguments = {"query", example("server-coupling")};
    // The call follows the file, in the order a user types it: the query's name and then its
    // arguments.
    arguments.insert(arguments.end(), c.call.begin(), c.call.end());
    const Outcome result = run(arguments);
    EXPECT_EQ(result.status, 0) << c.call.front() << ": " << result.err;
    EXPECT_EQ(result.out, c.out) << c.call.front();
  }
}

// The answer alone goes to standard output, for scripts; its cause to standard error, where a
// person at a terminal reads it beside the answer.
TEST(Query, TellsTheCauseOfItsAnswerOnStandardError) {
  struct Case {
    std::vector<std::string> call;
    std::string out;
    std::string cause;
  };
  // The first three answers come from keys in the file, the last one from a default. Only the
  // start of the cause is fixed here, as the rest holds a place or a reason that depends on the
  // example.
  const std::vector<Case> cases = {
      {{"getRelaxationFactor", "Interface-1", "Displacement"}, "0.75\n", "(set at "},
      {{"getUnmappedValueOption", "Interface-1", "Force"}, "Nearest Value (0)\n", "(set at "},
      {{"getResultsOption"}, "EveryStep (3)\n", "(set at "},
      {{"getHarmonicIndex", "Fluid", "force"}, "0\n", "(default: "},
  };
  for (const Case& c : cases) {
    std::vector<std::string> arguments = {"query", example("fluid-structure")};
    arguments.insert(arguments.end(), c.call.begin(), c.call.end());
    const Outcome result = run(arguments);
    EXPECT_EQ(result.status, 0) << c.call.front() << ": " << result.err;
    // Compared in full: had the cause gone to standard output too, a script would read it as part
    // of the answer.
    EXPECT_EQ(result.out, c.out) << c.call.front();
    EXPECT_EQ(result.err.rfind(c.cause, 0), 0u) << c.call.front() << ": " << result.err;
  }
}

TEST(Query, RefusesWrongCallsAndReportsFailingOnes) {
  struct Case {
    std::vector<std::string> call;
    int status;
    std::string err;
  };
  // Status 2 is for a call that cannot be made, status 1 for one that was made and failed. "one"
  // is no side at all, but "0" and "3" are numbers and go through to the library, which then
  // refuses them.
  const std::vector<Case> cases = {
      {{"getParticpantType", "Blade"},
       2,
       "unknown query \"getParticpantType\"; closest: getParticipantType getParticipantName "
       "getParticipantNames"},
      {{"getVariableName", "Loads", "Force"},
       2,
       "getVariableName takes 3 arguments: getVariableName(interface, transfer, side)"},
      {{"getRegionDiscretization", "Blade"},
       2,
       "getRegionDiscretization takes getRegionDiscretization(participant, region) or "
       "getRegionDiscretization(interface, side)"},
      {{"getParticipantName", "Loads", "one"}, 2, "not a side: \"one\" (One, Two or a number)"},
      {{"isServerParticipant", "mech"},
       2,
       "not a participant type: \"mech\" (a type code such as MECH-SRV, or a number)"},
      {{"getParticipantName", "Loads", "0"}, 1, "getInterfaceSideString: unsupported side 0"},
      {{"getParticipantName", "Loads", "3"}, 1, "getInterfaceSideString: unsupported side 3"},
      {{"getQuantityType", "Blade", "no-such-variable"}, 1, ""},
  };
  for (const Case& c : cases) {
    std::vector<std::string> arguments = {"query", example("server-coupling")};
    arguments.insert(arguments.end(), c.call.begin(), c.call.end());
    const Outcome result = run(arguments);
    EXPECT_EQ(result.status, c.status) << c.call.front();
    // A script that reads the answer must get nothing when there is none.
    EXPECT_TRUE(result.out.empty()) << c.call.front();
    // One line, the error's first.
    EXPECT_EQ(lines(result.err).size(), 1u) << result.err;
    // An empty text means that the wording is left open; the status and the single line are still
    // checked.
    if (!c.err.empty()) {
      EXPECT_EQ(result.err, c.err + "\n");
    }
  }
}

TEST(Query, WritesJson) {
  const Outcome answered =
      run({"query", "--format", "json", example("server-coupling"), "getParticipantType", "Blade"});
  ASSERT_EQ(answered.status, 0) << answered.err;
  json document = json::parse(answered.out);
  EXPECT_EQ(document["cause"]["kind"], "set") << answered.out;
  // The cause ends with a line and a column in the example, so only its beginning is compared, and
  // it is removed before the rest is compared whole.
  EXPECT_EQ(document["cause"]["text"].get<std::string>().rfind(
                "set at " + example("server-coupling") + ":", 0),
            0u)
      << answered.out;
  document.erase("cause");
  // With the cause gone this is the complete object, so an extra member would fail here as well as
  // a missing one.
  EXPECT_EQ(document, (json{{"query", "getParticipantType"},
                            {"arguments", {"Blade"}},
                            {"answer", {{"name", "ZEB"}, {"value", 1}}},
                            {"default", false}}));
  // The option stands behind the file here and before it in the call above; both orders must work.
  const Outcome failed = run({"query", example("server-coupling"), "--format", "json",
                              "getParticipantName", "Loads", "0"});
  EXPECT_EQ(failed.status, 1);
  // In JSON the failure goes to standard output in place of the answer, so that a script finds it
  // where it reads. The status still tells the two apart.
  EXPECT_EQ(json::parse(failed.out)["error"],
            (json{{"type", "std::runtime_error"},
                  {"message", "getInterfaceSideString: unsupported side 0"}}));
}

TEST(Query, ListsEveryQueryWithItsArgumentKindsWithoutAFile) {
  const Outcome text = run({"query", "--list"});
  ASSERT_EQ(text.status, 0) << text.err;
  const std::vector<std::string> rows = lines(text.out);
  for (const char* row :
       {"getAnalysisType()", "getVariableName(interface, transfer, side)",
        "getRegionDiscretization(participant, region)", "getRegionDiscretization(interface, side)",
        "isServerParticipant(participant type)"}) {
    // Exactly one row each. A query with two signatures has two rows that differ in their argument
    // kinds, so neither may be missing or doubled.
    EXPECT_EQ(std::count(rows.begin(), rows.end(), row), 1) << row << "\n" << text.out;
  }
  // The JSON form lists the same rows, in the same order, for scripts and completion.
  const Outcome asJson = run({"query", "--list", "--format", "json"});
  ASSERT_EQ(asJson.status, 0) << asJson.err;
  const json listed = json::parse(asJson.out)["queries"];
  // Asserted because the loop below uses one index for both lists.
  ASSERT_EQ(listed.size(), rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    std::string signature = listed[i]["query"].get<std::string>() + "(";
    for (const json& kind : listed[i]["arguments"]) {
      // The separator is left out while the text still ends with the opening bracket:
      // "getVariableName(" takes "interface", then ", transfer", then ", side", and the closing
      // bracket comes at the comparison.
      signature += (signature.back() == '(' ? "" : ", ") + kind.get<std::string>();
    }
    EXPECT_EQ(signature + ")", rows[i]);
  }
  // Without --list the file and the name are still wanted.
  EXPECT_EQ(run({"query"}).status, 2);
}

TEST(Graph, DrawsParticipantsInterfacesAndTransfers) {
  const Outcome result = run({"graph", example("fluid-structure")});
  ASSERT_EQ(result.status, 0);
  // In these literals a doubled backslash is one in the DOT text. The participants are nodes tied
  // to their side by a dotted line without a head. A transfer is an arrow from its source side to
  // its target side, so Force and Displacement point opposite ways.
  for (const char* line : {
           "  \"Fluid\" [label=\"Flow around the flap\\nBROSK\"];",
           "  subgraph \"clusterInterface-1\" {",
           "    label=\"Flap interface\";",
           "    \"\\sInterface-1\\sOne\" [label=\"side One\\nflap-wall\", shape=ellipse, "
           "style=solid];",
           "  \"Fluid\" -> \"\\sInterface-1\\sOne\" [dir=none, style=dotted];",
           "  \"Structure\" -> \"\\sInterface-1\\sTwo\" [dir=none, style=dotted];",
           "  \"\\sInterface-1\\sOne\" -> \"\\sInterface-1\\sTwo\" [label=\"Force\\nforce -> "
           "FDNS\"];",
           "  \"\\sInterface-1\\sTwo\" -> \"\\sInterface-1\\sOne\" [label=\"Displacement\\nINCD -> "
           "displacement\"];",
       }) {
    EXPECT_TRUE(hasLine(result.out, line)) << line << "\n" << result.out;
  }
}

TEST(Graph, KeepsInterfacesApartAndMarksServersAndSuppressedTransfers) {
  // A second interface between the same two participants is a cluster of its own.
  json twice = loadExample("fluid-structure");
  json& interfaces = twice["Settings"]["CouplingInterface"];
  // The copy keeps both participants and both transfer names, so only the interface's own name can
  // keep the nodes and arrows apart.
  interfaces["Interface-2"] = interfaces["Interface-1"];
  interfaces["Interface-2"]["DisplayName"] = "Second interface";
  const Outcome apart = run({"graph", writeTemporary("twice.json", twice.dump())});
  ASSERT_EQ(apart.status, 0) << apart.err;
  EXPECT_TRUE(hasLine(apart.out, "  subgraph \"clusterInterface-2\" {")) << apart.out;
  // The arrow of the same transfer must join the sides of the second interface, not those of the
  // first.
  EXPECT_TRUE(
      hasLine(apart.out,
              "  \"\\sInterface-2\\sOne\" -> \"\\sInterface-2\\sTwo\" [label=\"Force\\nforce "
              "-> FDNS\"];"))
      << apart.out;

  const Outcome served = run({"graph", example("server-coupling")});
  ASSERT_EQ(served.status, 0) << served.err;
  // A server is drawn with a bold double border and says so in its label. The suppressed transfer,
  // which the report leaves out, is drawn here, dashed and grey.
  for (const char* line : {
           "  \"MechServer\" [label=\"Structural load server\\nMECH-SRV (server)\", "
           "style=\"rounded,bold\", peripheries=2];",
           "  \"Blade\" [label=\"Blade structure\\nZEB\"];",
           "    label=\"Blade loads (served)\";",
           "  \"\\sTemperatures\\sOne\" -> \"\\sTemperatures\\sTwo\" [label=\"Measured temperature "
           "(suppressed)\\ntemperature -> wall-temperature\", style=dashed, color=gray50, "
           "fontcolor=gray50];",
       }) {
    EXPECT_TRUE(hasLine(served.out, line)) << line << "\n" << served.out;
  }
}

TEST(Graph, RendersThroughDotOrSaysItIsNotInstalled) {
#ifdef _WIN32
  GTEST_SKIP() << kNoDotOnWindows;
#else
  const std::string file = example("fluid-structure");
  // With no dot on PATH, plainly said, and nothing written.
  const Outcome missing = runShell(
      "PATH=/nonexistent " + shellCommandLine(kExecutable, {"graph", "--format", "svg", file}));
  // A missing program is treated like a wrong call, and nothing may be on standard output, where a
  // reader would take it for the start of a picture. PATH is changed for this one command only.
  EXPECT_EQ(missing.status, 2);
  EXPECT_TRUE(missing.out.empty());
  EXPECT_NE(missing.err.find("Graphviz's dot, which is not installed here"), std::string::npos)
      << missing.err;
  // Comes after the case without dot, so that case also runs on machines that have no Graphviz.
  if (kDot.empty()) GTEST_SKIP() << "Graphviz dot not found";
  const Outcome svg = run({"graph", "--format", "svg", file});
  EXPECT_EQ(svg.status, 0) << svg.err;
  EXPECT_NE(svg.out.find("<svg"), std::string::npos);
  EXPECT_NE(svg.out.find("Flap interface"), std::string::npos);
  const Outcome png = run({"graph", "--format", "png", file});
  EXPECT_EQ(png.status, 0) << png.err;
  // The eight bytes that begin every PNG file. They hold both "\r\n" and "\n", so they also show
  // that the picture's bytes came through without any change to line ends.
  EXPECT_EQ(png.out.substr(0, 8), std::string("\x89PNG\r\n\x1A\n", 8));
#endif
}

TEST(Graph, SaysWhatItLeavesOut) {
  // "Zero" is no side that a transfer can point to, so there is no direction in which to draw this
  // arrow.
  const std::string path =
      variant("fluid-structure", fsiTransfer("Force", {{"TargetSide", "Zero"}}));
  const Outcome result = run({"graph", path});
  // The graph is written, but it is incomplete, so the status is 1: not 0, which would hide it,
  // and not 2, which means that nothing could be drawn.
  EXPECT_EQ(result.status, 1);
  // The message goes to standard error, as the DOT text on standard output must stay readable for
  // dot.
  EXPECT_EQ(result.err,
            "graph: left out transfer Force of interface Interface-1: getInterfaceSideEnum: "
            "unsupported side Zero\n");
  // The rest is drawn.
  EXPECT_TRUE(hasLine(result.out,
                      "  \"\\sInterface-1\\sTwo\" -> \"\\sInterface-1\\sOne\" "
                      "[label=\"Displacement\\nINCD -> displacement\"];"))
      << result.out;
}

TEST(Graph, EscapesNamesAndRendersWithDot) {
  // The display name holds what DOT treats specially: quotes, a real newline, braces, an angle
  // bracket and "\N", which dot would replace by the node's name. The second participant's name
  // has quotes and is declared nowhere.
  const std::string awkward = variant(
      "fluid-structure",
      {{"Settings",
        {{"CouplingParticipant",
          {{"Fluid", {{"DisplayName", "Flow \"A\" \\N {x} <b>\nline two"}}}}},
         {"CouplingInterface", {{"Interface-1", {{"SideTwoParticipant", "Solid \"B\""}}}}}}}});
  const Outcome awkwardGraph = run({"graph", awkward});
  ASSERT_EQ(awkwardGraph.status, 0);
  // The quotes and the backslash of the name come out with a backslash in front, and the newline
  // becomes DOT's own line break. Braces and angle brackets stay as they are in a quoted label.
  EXPECT_TRUE(hasLine(awkwardGraph.out,
                      "  \"Fluid\" [label=\"Flow \\\"A\\\" \\\\N {x} <b>\\nline two\\nBROSK\"];"))
      << awkwardGraph.out;
  // A participant that an interface refers to but nobody declares is still drawn, dashed and
  // marked, so that the interface's arrow has an end and the mistake can be seen.
  EXPECT_TRUE(
      hasLine(awkwardGraph.out,
              "  \"Solid \\\"B\\\"\" [label=\"Solid \\\"B\\\"\\n(missing)\", style=dashed];"))
      << awkwardGraph.out;

#ifdef _WIN32
  GTEST_SKIP() << kNoDotOnWindows;
#endif
  if (kDot.empty()) GTEST_SKIP() << "Graphviz dot not found";
  std::vector<std::string> files = {awkward};
  for (const std::string& name : kGoodExamples) files.push_back(example(name));
  for (const std::string& file : files) {
    // Rendered from a file that holds exactly what the command wrote. The good examples go through
    // the same steps, so ordinary names are tried as well as awkward ones.
    const std::string dotFile = writeTemporary("graph.dot", run({"graph", file}).out);
    const Outcome rendered = runProgram(kDot, {"-Tsvg", dotFile});
    EXPECT_EQ(rendered.status, 0) << file << ": " << rendered.err;
    // dot can finish with status 0 and still complain, for instance about a label it could not
    // read as meant, so silence is asked for too.
    EXPECT_TRUE(rendered.err.empty()) << file << ": " << rendered.err;
    EXPECT_NE(rendered.out.find("<svg"), std::string::npos) << file;
  }
}

TEST(Graph, KeepsEveryNameADistinctNode) {
  // Names that differ only in a control character, a quote or a backslash, and the escapes
  // that a careless writer would make of them.
  const ScratchDirectory directory;
  const std::string path = directory.file("names.json");
  std::ofstream(path) << R"({"Settings": {"CouplingParticipant": {
      "Fluid": {}, "Fl\ruid": {}, "Fl\nuid": {}, "Fl\"uid": {}, "Fl\\uid": {},
      "Fl\u0000uid": {}, "Fl\\u000Duid": {}, "Fl\\nuid": {}, "Fl\\": {}, "Fl\u0085uid": {}},
    "CouplingInterface": {"I": {"SideOneParticipant": "Fl\ruid", "SideTwoParticipant": "Fl\u0000uid"}}}})";
  const Outcome graph = run({"graph", path});
  ASSERT_EQ(graph.status, 0) << graph.err;
  // Neither byte may come out as it is: some readers end a text at a zero byte, and a carriage
  // return would look like the end of a line.
  EXPECT_EQ(graph.out.find('\0'), std::string::npos);
  EXPECT_EQ(graph.out.find('\r'), std::string::npos);
  // The name with the real carriage return is written with a visible escape, and the interface's
  // side must use the same spelling as the participant, or dot would make another node of it.
  EXPECT_TRUE(hasLine(graph.out, "  \"Fl\\u000Duid\" -> \"\\sI\\sOne\" [dir=none, style=dotted];"))
      << graph.out;
  EXPECT_TRUE(hasLine(graph.out, "  \"Fl\\u0000uid\" -> \"\\sI\\sTwo\" [dir=none, style=dotted];"))
      << graph.out;

#ifdef _WIN32
  GTEST_SKIP() << kNoDotOnWindows;
#endif
  if (kDot.empty()) GTEST_SKIP() << "Graphviz dot not found";
  const std::string dotFile = directory.file("names.dot");
  std::ofstream(dotFile, std::ios::binary) << graph.out;
  // dot reads the names by its own rules and writes the graph in canonical form, so what is
  // counted below is what dot understood. Two names that came out alike would be one node to it.
  const Outcome canon = runProgram(kDot, {"-Tcanon", dotFile});
  ASSERT_EQ(canon.status, 0) << canon.err;
  EXPECT_TRUE(canon.err.empty()) << canon.err;
  // In canonical form each node and each edge is one statement indented by one tab.
  std::size_t nodes = 0;
  std::size_t edges = 0;
  for (const std::string& line : lines(canon.out)) {
    // Keeps the lines that begin with exactly one tab. Deeper lines and a bracket that closes a
    // list of attributes belong to something already seen.
    if (line.size() < 2 || line[0] != '\t' || line[1] == '\t' || line[1] == ']') continue;
    if (line.find(" -> ") != std::string::npos) {
      ++edges;
    } else if (line.rfind("\tnode ", 0) != 0 && line.rfind("\tgraph ", 0) != 0 &&
               line.rfind("\tedge ", 0) != 0) {
      // The statements that set defaults for nodes, edges and the graph have the same indent as a
      // node, so they are ruled out by name first.
      ++nodes;
    }
  }
  // Ten participants and the interface's two sides.
  EXPECT_EQ(nodes, 12u) << canon.out;
  EXPECT_EQ(edges, 2u) << canon.out;
}

TEST(Dump, WritesATreeThatLoadsToItself) {
  for (const std::string& name : kGoodExamples) {
    const Outcome first = run({"dump", example(name)});
    ASSERT_EQ(first.status, 0) << name << ": " << first.err;
    const std::string dumped = writeTemporary("dumped.json", first.out);
    // A dump of a dump must be the same text, byte for byte. This fails if a value changes its
    // type or its digits on the way through, or if the order is not settled.
    const Outcome second = run({"dump", dumped});
    EXPECT_EQ(second.out, first.out) << name;
    // The same set-up, as every query sees it; the dump writes the settings at other lines.
    const auto answers = [](std::string report) {
      // Turns "<stdin>:12:5" and a bare "12:5" into "<place>". Both reports are read from standard
      // input, so no path differs, and after this step only the answers can.
      return std::regex_replace(report, std::regex(R"((<stdin>:)?\d+:\d+)"), "<place>");
    };
    EXPECT_EQ(answers(run({"report", "-"}, dumped).out),
              answers(run({"report", "-"}, example(name)).out))
        << name;
  }
}

// Names from the file reach the terminal through the one escaping rule of the messages, as
// the answers on the same lines and check's names do: no byte that a terminal acts on.
TEST(Command, EscapesControlCharactersInNamesFromTheFile) {
  json settings = json::parse(readFile(example("fluid-structure")));
  // A reference into the document. Members are added and removed through it below, and a member is
  // added beside it, which leaves it good because the objects are kept in a map.
  json& interfaces = settings["Settings"]["CouplingInterface"];
  const json interface = interfaces["Interface-1"];
  // The original goes, so that the awkward names are the only interfaces left and the query for
  // the names answers with just those two.
  interfaces.erase("Interface-1");
  interfaces["esc\x1b[31mred"] = interface;
  interfaces["x\ny"] = interface;
  // The length is given because a literal with a zero byte would otherwise end there and leave
  // "nul". As no query knows this key, the report of unread settings has to name it.
  settings["Settings"][std::string("nul\0nul", 7)] = 1;
  // Written before the changes below, so that the two files differ by one interface added and one
  // removed, the two lines that diff has to show.
  const std::string before = writeTemporary("names.json", settings.dump(2));
  interfaces[std::string("nul\0nul", 7)] = interface;
  interfaces.erase("x\ny");
  const std::string after = writeTemporary("renamed.json", settings.dump(2));
  struct Case {
    std::vector<std::string> arguments;
    std::vector<std::string> shown;
  };
  // Four ways for a name to reach the screen: as a heading, as a path, in a comparison and as an
  // answer. The expected texts end with their newline, so nothing may follow the name on its line.
  const Case cases[] = {
      {{"report", before}, {"  interface esc\\x1B[31mred\n", "  interface x\\ny\n"}},
      {{"report", "--unread", before}, {"  /Settings/nul\\x00nul\n"}},
      {{"diff", before, after}, {"added    interface nul\\x00nul\n", "removed  interface x\\ny\n"}},
      {{"query", before, "getInterfaceNames"}, {"esc\\x1B[31mred\nx\\ny\n"}},
  };
  for (const Case& each : cases) {
    const Outcome outcome = run(each.arguments);
    SCOPED_TRACE(each.arguments.front());
    for (const char raw : {'\x1b', '\0'}) {
      EXPECT_EQ(outcome.out.find(raw), std::string::npos) << outcome.out;
    }
    // A newline inside a name would split it over two lines and let the second half look like
    // output of its own. It has to appear as a backslash and an n.
    EXPECT_EQ(outcome.out.find("x\ny"), std::string::npos) << outcome.out;
    for (const std::string& line : each.shown) {
      EXPECT_NE(outcome.out.find(line), std::string::npos) << line << " in\n" << outcome.out;
    }
  }
}

TEST(Dump, WritesAFileAtOnceOrNotAtAll) {
  const ScratchDirectory directory;
  const std::string file = example("fluid-structure");
  const std::string written = directory.file("written.json");
  const Outcome toFile = run({"dump", "-o", written, file});
  EXPECT_EQ(toFile.status, 0) << toFile.err;
  // With a file named, standard output stays empty, so that the command can stand in a pipeline
  // without sending the text twice.
  EXPECT_TRUE(toFile.out.empty());
  EXPECT_EQ(readFile(written), run({"dump", file}).out);

  // A file system that takes only the first kilobyte, as a nearly full one does: the previous
  // file stays whole and the new one goes. A POSIX shell sets the limit.
  const std::string kept = directory.file("kept.json");
  // Something to lose: if the write went straight to this file, the text would be gone or cut off
  // once the limit is reached.
  std::ofstream(kept) << "previous";
#ifndef _WIN32
  // The trap ignores SIGXFSZ in the shell, and an ignored signal stays ignored in the program that
  // exec starts. The write then returns an error instead of ending the process.
  const Outcome full =
      runRedirected({"dump", "-o", kept, file}, ">/dev/null", "trap '' XFSZ; ulimit -f 2");
  // The same status as for a standard output that did not take everything: the settings were read
  // correctly, the result did not arrive.
  EXPECT_EQ(full.status, 3);
  EXPECT_NE(full.err.find("writeSettingsFile: cannot write "), std::string::npos) << full.err;
  EXPECT_EQ(readFile(kept), "previous");
  // Past the limit of the file size the system signals SIGXFSZ, which the command ignores
  // itself, so that the write fails, it says so, and the temporary file goes.
  const Outcome limited = runRedirected({"dump", "-o", kept, file}, ">/dev/null", "ulimit -f 2");
  EXPECT_EQ(limited.status, 3);
  EXPECT_NE(limited.err.find("writeSettingsFile: cannot write "), std::string::npos) << limited.err;
  EXPECT_EQ(readFile(kept), "previous");
#endif

  // What cannot be replaced by a file stays as it was.
  const std::string occupied = directory.file("occupied");
  // A directory with something in it cannot be replaced by renaming a file onto it, so the last
  // step fails after the new text has been written in full.
  std::filesystem::create_directories(occupied + "/inside");
  const Outcome onDirectory = run({"dump", "--output", occupied, file});
  EXPECT_EQ(onDirectory.status, 3);
  EXPECT_NE(onDirectory.err.find("writeSettingsFile: cannot rename "), std::string::npos)
      << onDirectory.err;
  EXPECT_TRUE(std::filesystem::is_directory(occupied + "/inside"));
  // The complete content of the directory, hidden entries included. A temporary file left by any
  // of the failed writes would show up here.
  EXPECT_EQ(directory.entries(), (std::set<std::string>{"kept.json", "occupied", "written.json"}));
}

TEST(Format, LaysOutTheFileKeepingOrderAndComments) {
  const ScratchDirectory directory;
  const std::string file = directory.file("setup.json");
  // "MaximumIterations" comes before "AnalysisType", which is not the sorted order, so a formatter
  // that went through a sorted document would be noticed.
  const std::string handWritten =
      "{\"Settings\": {\"$comment\": \"kept\", \"MaximumIterations\": 10,\n"
      "      \"AnalysisType\":\"Steady\"}}";
  const std::string laidOut =
      "{\n  \"Settings\": {\n    \"$comment\": \"kept\",\n    \"MaximumIterations\": 10,\n"
      "    \"AnalysisType\": \"Steady\"\n  }\n}\n";
  std::ofstream(file, std::ios::binary) << handWritten;
  const Outcome unformatted = run({"format", "--check", file});
  // With --check the command only judges: status 1 and a message, and the file keeps its bytes.
  // This lets a build ask without changing the tree.
  EXPECT_EQ(unformatted.status, 1);
  EXPECT_NE(unformatted.err.find(file + ": not formatted"), std::string::npos) << unformatted.err;
  EXPECT_EQ(readFile(file), handWritten);

  // From standard input there is no file to rewrite, so the result goes to standard output. A file
  // given by name is rewritten in place and nothing is printed.
  const Outcome toOutput = run({"format", "-"}, writeTemporary("hand.json", handWritten));
  EXPECT_EQ(toOutput.status, 0) << toOutput.err;
  EXPECT_EQ(toOutput.out, laidOut);
  const Outcome inPlace = run({"format", file});
  EXPECT_EQ(inPlace.status, 0) << inPlace.err;
  EXPECT_TRUE(inPlace.out.empty());
  EXPECT_EQ(readFile(file), laidOut);
  // The formatter must accept its own result, or repeated runs would go on changing the file.
  EXPECT_EQ(run({"format", "--check", file}).status, 0);
  EXPECT_EQ(directory.entries(), (std::set<std::string>{"setup.json"}));

  // A file that does not load is left as it was.
  std::ofstream(file, std::ios::binary) << "{\"Settings\": nul}";
  // The text is checked before anything is written, since a layout made of a file that could not
  // be read in full would lose what came after the mistake.
  EXPECT_EQ(run({"format", file}).status, 2);
  EXPECT_EQ(readFile(file), "{\"Settings\": nul}");
}

TEST(Set, ChangesOneValueAndKeepsEveryOtherByte) {
  const std::string original = readFile(example("fluid-structure"));
  // Ends with a slash, so that the name of the setting can be added directly.
  const std::string force = "/Settings/CouplingInterface/Interface-1/DataTransfer/Force/";
  struct Case {
    std::string key;
    std::string value;
    std::string before;  // the text that changes
    std::string after;
  };
  // The text in "before" is looked for from the start of the file, so its first occurrence must be
  // the one that the key names. The last case sets the value that is there already and expects the
  // same bytes back.
  const std::vector<Case> cases = {
      {"/Settings/MaximumIterations", "20", "\"MaximumIterations\": 10",
       "\"MaximumIterations\": 20"},
      // The number rule: a whole number at a real key is written as a real, and the reverse.
      {"/Settings/EndTime", "2", "\"EndTime\": 0.5", "\"EndTime\": 2.0"},
      {"/Settings/NumberOfSteps", "250.0", "\"NumberOfSteps\": 500", "\"NumberOfSteps\": 250"},
      // A key that holds a string takes the text as one.
      {"/Settings/CouplingParticipant/Fluid/DisplayName", "2024", "\"Flow around the flap\"",
       "\"2024\""},
      {force + "Stabilization/Option", "Aitken", "\"Option\": \"Quasi-Newton\",\n",
       "\"Option\": \"Aitken\",\n"},
      {"/Settings/CouplingInterface/Interface-1/SideOneRegions", "[\"flap-wall\"]",
       "\"SideOneRegions\": [\"flap-wall\"]", "\"SideOneRegions\": [\"flap-wall\"]"},
  };
  const ScratchDirectory directory;
  const std::string file = directory.file("setup.json");
  for (const Case& c : cases) {
    // Starts each case from the untouched example, so that the expected text differs from the
    // original by one change only.
    std::ofstream(file, std::ios::binary) << original;
    const Outcome result = run({"set", file, c.key, c.value});
    EXPECT_EQ(result.status, 0) << c.key << ": " << result.err;
    std::string expected = original;
    const std::size_t at = expected.find(c.before);
    // Without this a changed example would make replace throw std::out_of_range, which does not
    // say which text is missing.
    ASSERT_NE(at, std::string::npos) << c.before;
    expected.replace(at, c.before.size(), c.after);
    EXPECT_EQ(readFile(file), expected) << c.key;
  }
  // Each set writes the file anew; nothing it used on the way may remain beside it.
  EXPECT_EQ(directory.entries(), (std::set<std::string>{"setup.json"}));

  // Standard input to standard output; a suspect value is written with check's warning.
  const Outcome piped =
      run({"set", "-", force + "RelaxationFactor", "1.5"}, example("fluid-structure"));
  // The value is outside (0, 1], which check only warns about, so it is written. The warning goes
  // to standard error and leaves the settings on standard output usable.
  EXPECT_EQ(piped.status, 0) << piped.err;
  EXPECT_NE(piped.out.find("\"RelaxationFactor\": 1.5,"), std::string::npos);
  EXPECT_NE(piped.err.find("warning: "), std::string::npos) << piped.err;
}

TEST(Set, RefusesABadValueWithChecksMessageAndLeavesTheFile) {
  const std::string original = readFile(example("fluid-structure"));
  const std::string force = "/Settings/CouplingInterface/Interface-1/DataTransfer/Force/";
  struct Case {
    std::vector<std::string> call;
    int status;
    std::string err;
  };
  // Status 1 means that check would find an error in the changed set-up, status 2 that the key or
  // the value cannot be set in this way at all. The second kind covers an object as a value, a
  // directory as a key, a key below nothing and a key without its leading slash.
  const std::vector<Case> cases = {
      {{"/Settings/MaximumIterations", "ten"},
       1,
       "error: \"MaximumIterations\": expected an integer, found the string \"ten\""},
      {{force + "Stabilization/Option", "QuasiNewton"},
       1,
       "error: \"Option\" does not accept \"QuasiNewton\""},
      {{"/Settings/CouplingInterface/Interface-1/SideTwoParticipant", "Thermal"},
       1,
       "error: participant \"Thermal\" is not declared"},
      {{"/Settings/EndTime", "{}"}, 2, "not an object"},
      {{"/Settings/CouplingParticipant", "1"}, 2, "is a directory"},
      {{"/Settings/NoSuch/Key", "1"}, 2, "writes no object at /Settings/NoSuch"},
      {{"Settings/EndTime", "1"}, 2, "must be a full tree key"},
  };
  const ScratchDirectory directory;
  const std::string file = directory.file("setup.json");
  // Written once, before the loop: no case may change it, and each round starts from what the
  // round before has left.
  std::ofstream(file, std::ios::binary) << original;
  for (const Case& c : cases) {
    std::vector<std::string> arguments = {"set", file};
    arguments.insert(arguments.end(), c.call.begin(), c.call.end());
    const Outcome result = run(arguments);
    EXPECT_EQ(result.status, c.status) << c.call.front() << ": " << result.err;
    EXPECT_NE(result.err.find(c.err), std::string::npos) << result.err;
    // The bytes and not only the settings must be the same, so a refused call may not even lay the
    // file out anew.
    EXPECT_EQ(readFile(file), original) << c.call.front();
  }
  // A key behind a link names the key to set.
  const Outcome linked = run({"set", "-", "/Settings/Shared/C", "2"},
                             writeTemporary("linked.json",
                                            "{\"Settings\": {\"B\": {\"C\": 1}, \"Shared\": "
                                            "{\"$link\": \"/Settings/B\"}}}"));
  // "Shared" is a link to /Settings/B, so /Settings/Shared/C is really /Settings/B/C. Setting it
  // through the link would change what other places see under another name, so the call is refused
  // and the message gives the key to use.
  EXPECT_EQ(linked.status, 2);
  EXPECT_NE(linked.err.find("set /Settings/B/C instead"), std::string::npos) << linked.err;
}

#ifndef _WIN32
TEST(Dump, WritesStandardOutputAndFifosInPlace) {
  const ScratchDirectory directory;
  const std::string file = example("fluid-structure");
  // The text as it comes out without -o; both special targets below must receive the same bytes.
  const std::string expected = run({"dump", file}).out;
  // A link to the command's own standard output: the text comes out, the link stays.
  const std::string toOutput = directory.file("to-output");
  // The path is resolved by the process that opens it, so for the command it means its own
  // standard output and not that of this test.
  std::filesystem::create_symlink("/proc/self/fd/1", toOutput);
  const Outcome linked = run({"dump", "-o", toOutput, file});
  EXPECT_EQ(linked.status, 0) << linked.err;
  EXPECT_EQ(linked.out, expected);
  // Writing a new file and renaming it, as for an ordinary target, would put a file in the place
  // of the link.
  EXPECT_TRUE(std::filesystem::is_symlink(toOutput));
  // A FIFO that the shell holds open at both ends, so that nothing waits for a reader, and
  // then drains.
  const std::string fifo = directory.file("fifo");
  const std::string drained = directory.file("drained");
  // Descriptor 3 is opened for reading and writing, which does not wait for another end.
  // Descriptor 4 is opened before 3 is closed, as a FIFO that nobody holds open loses its content,
  // and closing 3 lets cat see the end. Nothing reads before the command is done, so the text must
  // fit into the pipe's buffer.
  const Outcome piped =
      runShell("mkfifo " + fifo + " && exec 3<>" + fifo + " && " +
               shellCommandLine(kExecutable, {"dump", "-o", fifo, file}) + " && exec 4<" + fifo +
               " 3>&- && cat <&4 >" + drained + " && test -p " + fifo);
  // The status also covers the last step of the chain, which asks whether the path is still a FIFO
  // and has not been replaced by a regular file.
  EXPECT_EQ(piped.status, 0) << piped.err;
  EXPECT_EQ(readFile(drained), expected);
}
#endif

}  // namespace
}  // namespace cosim::testing
