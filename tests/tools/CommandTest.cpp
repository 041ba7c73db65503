// The cosim-settings command, run as a user runs it: the built executable on the examples
// and on variants of them with one mistake each.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "RunProgram.h"
#include "cosim/Version.h"

namespace cosim::testing {
namespace {

using nlohmann::json;

const std::string kExecutable = COSIM_SETTINGS_EXECUTABLE;
const std::string kExamples = VORN_EXAMPLES;
const std::string kDot = VORN_DOT_EXECUTABLE;

const std::vector<std::string> kGoodExamples = {"conjugate-heat-transfer", "fluid-structure",
                                                "server-coupling"};

std::string example(const std::string& name) { return kExamples + "/" + name + ".json"; }

std::string writeTemporary(const std::string& name, const std::string& text) {
  const std::string path = temporaryPath(name);
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

Outcome run(const std::vector<std::string>& arguments, const std::string& input = "") {
  return runProgram(kExecutable, arguments, input);
}

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> all;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) all.push_back(line);
  return all;
}

bool hasLine(const std::string& text, const std::string& line) {
  for (const std::string& each : lines(text)) {
    if (each == line) return true;
  }
  return false;
}

// The report line of "label" below a heading, with its indent and value.
std::string reportLine(const std::string& report, const std::string& heading,
                       const std::string& label) {
  bool inside = false;
  for (const std::string& line : lines(report)) {
    const std::size_t start = line.find_first_not_of(' ');
    if (start == std::string::npos) continue;
    if (line.compare(start, std::string::npos, heading) == 0) inside = true;
    if (inside && line.compare(start, label.size() + 1, label + " ") == 0) return line;
  }
  return "";
}

json loadExample(const std::string& name) { return json::parse(readFile(example(name))); }

// A variant of "name" with "patch" merged into it (null removes a key), written to a file.
std::string variant(const std::string& name, const json& patch) {
  json document = loadExample(name);
  document.merge_patch(patch);
  return writeTemporary("variant.json", document.dump(2));
}

json fsiInterface(const json& content) {
  return {{"Settings", {{"CouplingInterface", {{"Interface-1", content}}}}}};
}

json fsiTransfer(const std::string& transfer, const json& content) {
  return fsiInterface({{"DataTransfer", {{transfer, content}}}});
}

TEST(Command, RunsEverySubcommandOnEveryExample) {
  for (const std::string& name : kGoodExamples) {
    for (const char* subcommand : {"report", "check", "graph", "dump"}) {
      const Outcome result = run({subcommand, example(name)});
      EXPECT_EQ(result.status, 0) << subcommand << " " << name << ": " << result.err;
      EXPECT_FALSE(result.out.empty()) << subcommand << " " << name;
      EXPECT_TRUE(result.err.empty()) << subcommand << " " << name << ": " << result.err;
    }
    const Outcome checked = run({"check", "--strict", example(name)});
    EXPECT_EQ(checked.status, 0) << name << ":\n" << checked.out;
  }
}

TEST(Command, ExitStatusesTellUsageFromProblems) {
  const std::string broken = writeTemporary("syntax.json", "{\"Settings\": {\"AnalysisType\": }}");
  struct Case {
    std::vector<std::string> arguments;
    int status;
  };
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
    std::string shown;
    for (const std::string& argument : c.arguments) shown += argument + " ";
    EXPECT_EQ(run(c.arguments).status, c.status) << shown;
  }
}

TEST(Command, ShowsItsVersion) {
  const Outcome result = run({"--version"});
  EXPECT_EQ(result.out, std::string("cosim-settings ") + kVersion + "\n");
}

TEST(Command, ReportsASettingsFileErrorWithItsPlace) {
  const std::string path = writeTemporary("null.json", "{\"Settings\": {\"EndTime\": null}}");
  const Outcome result = run({"report", path});
  EXPECT_EQ(result.status, 2);
  EXPECT_TRUE(result.out.empty());
  EXPECT_EQ(result.err.rfind(path + ":1:", 0), 0u) << result.err;
  EXPECT_NE(result.err.find("/Settings/EndTime"), std::string::npos) << result.err;
}

TEST(Command, ReadsStandardInputForDash) {
  const Outcome fromFile = run({"check", example("server-coupling")});
  const Outcome fromInput = run({"check", "-"}, example("server-coupling"));
  EXPECT_EQ(fromInput.status, 0) << fromInput.err;
  EXPECT_EQ(fromInput.out, fromFile.out);
  const Outcome names = run({"query", "-", "getInterfaceNames"}, example("server-coupling"));
  EXPECT_EQ(names.out, "Loads\nTemperatures\n");
}

TEST(Report, MarksDefaultsAndShowsFailuresInPlace) {
  const std::string path = variant(
      "fluid-structure", {{"Settings",
                           {{"OutputControl", {{"AsciiOutput", {{"Format", nullptr}}}}},
                            {"CouplingParticipant", {{"Fluid", {{"DisplayName", nullptr}}}}}}}});
  const Outcome result = run({"report", path});
  ASSERT_EQ(result.status, 0) << result.err;

  const std::string format = reportLine(result.out, "Output", "getAsciiOutputFormat");
  EXPECT_NE(format.find("\"Orkt\"  (default)"), std::string::npos) << format;
  // Written, even with the default's own value: no mark.
  const std::string ascii = reportLine(result.out, "Output", "getAsciiOutputOption");
  EXPECT_EQ(ascii.find("(default)"), std::string::npos) << ascii;

  const std::string name = reportLine(result.out, "participant Fluid", "getParticipantDisplayName");
  EXPECT_NE(name.find("error: "), std::string::npos) << name;
  EXPECT_NE(name.find("NotFound"), std::string::npos) << name;
  // The report goes on past the failure, with the participant's other answers.
  EXPECT_NE(reportLine(result.out, "participant Fluid", "getParticipantType").find("BROSK"),
            std::string::npos);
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
    EXPECT_TRUE(hasLine(result.out, heading)) << heading;
  }
  // The suppressed transfer is not listed, so not reported.
  EXPECT_FALSE(hasLine(result.out, "    transfer Temperature Measured"));
  EXPECT_NE(reportLine(result.out, "transfer Temperature", "getVariableName(One)")
                .find("\"wall-temperature_source\""),
            std::string::npos);

  std::size_t column = 0;
  for (const std::string& line : lines(result.out)) {
    const std::size_t label = line.find_first_not_of(' ');
    const std::size_t gap = line.find("  ", label == std::string::npos ? 0 : label);
    if (label == std::string::npos || gap == std::string::npos) continue;
    const std::size_t value = line.find_first_not_of(' ', gap);
    if (column == 0) column = value;
    EXPECT_EQ(value, column) << line;
  }
  EXPECT_GT(column, 0u);
}

TEST(Report, WritesTheSameRecordsAsJson) {
  const Outcome result = run({"report", "--format", "json", example("server-coupling")});
  ASSERT_EQ(result.status, 0) << result.err;
  const json document = json::parse(result.out);
  EXPECT_EQ(document["version"], kVersion);
  const json& records = document["records"];
  ASSERT_TRUE(records.is_array());

  auto find = [&](const std::string& query, const json& arguments) -> json {
    for (const json& record : records) {
      if (record["query"] == query && record["arguments"] == arguments) return record;
    }
    return nullptr;
  };
  const json type = find("getParticipantType", {"MechServer"});
  EXPECT_EQ(type["answer"], (json{{"name", "MECH-SRV"}, {"value", 9}}));
  EXPECT_EQ(type["default"], false);
  EXPECT_EQ(type["section"], "Participants");
  EXPECT_EQ(type["scope"], (json::array({{{"kind", "participant"}, {"name", "MechServer"}}})));
  EXPECT_EQ(find("getInstancingInstanceNames", {"RotorBlades"})["answer"],
            (json{"Blade 1", "Blade 2", "Blade 3"}));
  EXPECT_EQ(find("getRampingOption", {"Loads", "Force"})["default"], true);
  EXPECT_EQ(find("getHarmonicIndex", {"Blade", "mode-shape"})["answer"], 2);

  // One record a query run, as in the text report, where an answer line has a gap after
  // its label and a heading has none.
  const Outcome text = run({"report", example("server-coupling")});
  std::size_t answered = 0;
  for (const std::string& line : lines(text.out)) {
    const std::size_t label = line.find_first_not_of(' ');
    if (label != std::string::npos && line.find("  ", label) != std::string::npos) ++answered;
  }
  EXPECT_EQ(answered, records.size());
}

// Each planted mistake with what check prints for it.
struct Mistake {
  const char* what;
  json patch;
  const char* expectedLine;
  int status;  // without --strict; 1 where the mistake also fails queries
};

std::vector<Mistake> plantedMistakes() {
  return {
      {"side participant missing", fsiInterface({{"SideTwoParticipant", "Structur"}}),
       "warning: interface Interface-1 side Two: participant \"Structur\" does not exist", 1},
      {"side region undeclared", fsiInterface({{"SideOneRegions", {"flap-wall", "flap-tip"}}}),
       "warning: interface Interface-1 side One: region \"flap-tip\" is not declared by "
       "participant \"Fluid\"",
       0},
      {"source variable undeclared", fsiTransfer("Force", {{"SourceVariable", "forces"}}),
       "warning: interface Interface-1 transfer Force: source variable \"forces\" is not "
       "declared by participant \"Fluid\"",
       0},
      {"target variable undeclared", fsiTransfer("Displacement", {{"TargetVariable", "disp"}}),
       "warning: interface Interface-1 transfer Displacement: target variable \"disp\" is not "
       "declared by participant \"Fluid\"",
       0},
      {"reference frame undefined", fsiInterface({{"SideOneReferenceFrame", "Rotor"}}),
       "warning: interface Interface-1 side One: reference frame \"Rotor\" is not defined in "
       "the settings library",
       0},
      {"instancing undefined", fsiInterface({{"SideTwoInstancing", "Blades"}}),
       "warning: interface Interface-1 side Two: instancing \"Blades\" is not defined in the "
       "settings library",
       0},
      {"input variable undeclared",
       {{"Settings",
         {{"CouplingParticipant",
           {{"Fluid",
             {{"Region", {{"flap-wall", {{"InputVariables", {"displacement", "p"}}}}}}}}}}}}},
       "warning: participant Fluid region flap-wall: input variable \"p\" is not declared by "
       "participant \"Fluid\"",
       0},
      {"quantity type unknown",
       {{"Settings",
         {{"CouplingParticipant",
           {{"Structure", {{"Variable", {{"FDNS", {{"QuantityType", "Forces"}}}}}}}}}}}},
       "getQuantityType(Structure, FDNS): getQuantityTypeEnum: unsupported quantity type: Forces",
       1},
      {"side zero target", fsiTransfer("Force", {{"TargetSide", "Zero"}}),
       "getTargetSide(Interface-1, Force): getInterfaceSideEnum: unsupported side Zero", 1},
  };
}

TEST(Check, FindsEachPlantedMistake) {
  for (const Mistake& mistake : plantedMistakes()) {
    const std::string path = variant("fluid-structure", mistake.patch);
    const Outcome plain = run({"check", path});
    EXPECT_TRUE(hasLine(plain.out, mistake.expectedLine)) << mistake.what << ":\n" << plain.out;
    EXPECT_EQ(plain.status, mistake.status) << mistake.what << ":\n" << plain.out;
    EXPECT_EQ(run({"check", "--strict", path}).status, 1) << mistake.what;
  }
}

TEST(Check, FindsEveryMistakePlantedInTheBrokenExample) {
  // The planted mistakes, in the order of the examples' list.
  const std::vector<std::string> expected = {
      "getStabilizationOption(Interface-1, Force): getStabilizationOption: unsupported option "
      "QuasiNewton",
      "isQuasiNewton(Interface-1, Force): getStabilizationOption: unsupported option QuasiNewton",
      "getPoorIntersectionThreshold(Interface-1): Exception: NotFound: find: "
      "PoorIntersectionThreshold at /Settings/CouplingInterface/Interface-1/MappingControl",
      "getMaximumIterations(): Exception: WrongType: find<int>: MaximumIterations, found: string "
      "at /Settings",
      "warning: interface Interface-2 side Two: participant \"Thermal\" does not exist",
      "warning: interface Interface-1 side One: region \"flap-tip\" is not declared by "
      "participant \"Fluid\"",
      "warning: interface Interface-1 transfer Displacement: target variable "
      "\"mesh-displacement\" is not declared by participant \"Fluid\"",
      "warning: interface Interface-1 side Two: reference frame \"RotatingFrame\" is not "
      "defined in the settings library",
      "warning: participant Structure region FSIN_1: input variable \"TEMP\" is not declared by "
      "participant \"Structure\"",
  };
  const Outcome result = run({"check", example("broken")});
  EXPECT_EQ(result.status, 1);
  for (const std::string& line : expected) EXPECT_TRUE(hasLine(result.out, line)) << line;

  // Nothing else: apart from the count, only the queries on the side whose participant is
  // missing fail as well.
  std::vector<std::string> all = lines(result.out);
  ASSERT_FALSE(all.empty());
  EXPECT_NE(all.back().find(" query errors, 5 warnings)"), std::string::npos) << all.back();
  all.pop_back();
  for (const std::string& line : all) {
    const bool planted = std::find(expected.begin(), expected.end(), line) != expected.end();
    const bool onMissingParticipant = line.find("(Interface-2") != std::string::npos &&
                                      line.find("/Thermal") != std::string::npos;
    EXPECT_TRUE(planted || onMissingParticipant) << line;
  }
  EXPECT_TRUE(hasLine(result.out,
                      "isServerInterface(Interface-2): Exception: NotFound: no such "
                      "directory at /Settings/CouplingParticipant/Thermal"));
}

TEST(Check, CountsWarningsAsProblemsOnlyWhenStrict) {
  const std::string path =
      variant("fluid-structure", fsiInterface({{"SideTwoInstancing", "Blades"}}));
  const Outcome plain = run({"check", path});
  EXPECT_EQ(plain.status, 0);
  EXPECT_EQ(lines(plain.out).back(), "0 problems (0 query errors, 1 warning)");
  const Outcome strict = run({"check", "--strict", path});
  EXPECT_EQ(strict.status, 1);
  EXPECT_EQ(lines(strict.out).back(), "1 problem (0 query errors, 1 warning, counted as problems)");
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
  const Outcome result = run({"check", "--strict", path});
  EXPECT_EQ(result.status, 0) << result.out;
}

TEST(Check, PrintsEveryFailureAndItsCount) {
  // Without its participant type, every query that needs the type fails, each on its line.
  const std::string path = variant(
      "fluid-structure",
      {{"Settings", {{"CouplingParticipant", {{"Fluid", {{"ParticipantType", nullptr}}}}}}}});
  const Outcome result = run({"check", path});
  EXPECT_EQ(result.status, 1);
  for (const char* query : {"getParticipantType(Fluid): ", "isFMU(Fluid): ",
                            "isServerInterface(Interface-1): ", "allServerTransfers(): "}) {
    bool found = false;
    for (const std::string& line : lines(result.out)) found = found || line.rfind(query, 0) == 0;
    EXPECT_TRUE(found) << query << "\n" << result.out;
  }
  const std::vector<std::string> all = lines(result.out);
  const std::string count = std::to_string(all.size() - 1) + " problems (" +
                            std::to_string(all.size() - 1) + " query errors, 0 warnings)";
  EXPECT_EQ(all.back(), count);

  const Outcome asJson = run({"check", "--format", "json", path});
  EXPECT_EQ(asJson.status, 1);
  const json document = json::parse(asJson.out);
  EXPECT_EQ(document["problems"], all.size() - 1);
  EXPECT_EQ(document["errors"][0]["error"]["type"], "Database::NotFound");
}

TEST(Query, AnswersForEveryArgumentKind) {
  struct Case {
    std::vector<std::string> call;
    std::string out;
  };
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
    arguments.insert(arguments.end(), c.call.begin(), c.call.end());
    const Outcome result = run(arguments);
    EXPECT_EQ(result.status, 0) << c.call.front() << ": " << result.err;
    EXPECT_EQ(result.out, c.out) << c.call.front();
  }
}

TEST(Query, RefusesWrongCallsAndReportsFailingOnes) {
  struct Case {
    std::vector<std::string> call;
    int status;
    std::string err;
  };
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
    EXPECT_TRUE(result.out.empty()) << c.call.front();
    // One line, the error's first.
    EXPECT_EQ(lines(result.err).size(), 1u) << result.err;
    if (!c.err.empty()) {
      EXPECT_EQ(result.err, c.err + "\n");
    }
  }
}

TEST(Query, WritesJson) {
  const Outcome answered =
      run({"query", "--format", "json", example("server-coupling"), "getParticipantType", "Blade"});
  ASSERT_EQ(answered.status, 0) << answered.err;
  EXPECT_EQ(json::parse(answered.out), (json{{"query", "getParticipantType"},
                                             {"arguments", {"Blade"}},
                                             {"answer", {{"name", "ZEB"}, {"value", 1}}},
                                             {"default", false}}));
  const Outcome failed = run({"query", example("server-coupling"), "--format", "json",
                              "getParticipantName", "Loads", "0"});
  EXPECT_EQ(failed.status, 1);
  EXPECT_EQ(json::parse(failed.out)["error"],
            (json{{"type", "std::runtime_error"},
                  {"message", "getInterfaceSideString: unsupported side 0"}}));
}

TEST(Graph, DrawsParticipantsInterfacesAndTransfers) {
  const Outcome result = run({"graph", example("fluid-structure")});
  ASSERT_EQ(result.status, 0);
  EXPECT_TRUE(hasLine(result.out, "  \"Fluid\" [label=\"Flow around the flap\\nBROSK\"];"));
  EXPECT_TRUE(hasLine(result.out,
                      "  \"Fluid\" -> \"Structure\" [dir=none, style=dashed, label=\"Flap "
                      "interface\"];"));
  EXPECT_TRUE(
      hasLine(result.out, "  \"Fluid\" -> \"Structure\" [label=\"Force\\nforce -> FDNS\"];"));
  EXPECT_TRUE(hasLine(
      result.out, "  \"Structure\" -> \"Fluid\" [label=\"Displacement\\nINCD -> displacement\"];"));
}

TEST(Graph, EscapesNamesAndRendersWithDot) {
  const std::string awkward = variant(
      "fluid-structure",
      {{"Settings",
        {{"CouplingParticipant",
          {{"Fluid", {{"DisplayName", "Flow \"A\" \\N {x} <b>\nline two"}}}}},
         {"CouplingInterface", {{"Interface-1", {{"SideTwoParticipant", "Solid \"B\""}}}}}}}});
  const Outcome awkwardGraph = run({"graph", awkward});
  ASSERT_EQ(awkwardGraph.status, 0);
  EXPECT_TRUE(hasLine(awkwardGraph.out,
                      "  \"Fluid\" [label=\"Flow \\\"A\\\" \\\\N {x} <b>\\nline two\\nBROSK\"];"))
      << awkwardGraph.out;
  EXPECT_TRUE(
      hasLine(awkwardGraph.out,
              "  \"Solid \\\"B\\\"\" [label=\"Solid \\\"B\\\"\\n(missing)\", style=dashed];"))
      << awkwardGraph.out;

#ifdef _WIN32
  GTEST_SKIP() << "Graphviz is not installed for Windows here: windows_graph_renders_with_dot "
                  "renders this command's DOT with the build machine's dot";
#endif
  if (kDot.empty()) GTEST_SKIP() << "Graphviz dot not found";
  std::vector<std::string> files = {awkward};
  for (const std::string& name : kGoodExamples) files.push_back(example(name));
  for (const std::string& file : files) {
    const std::string dotFile = writeTemporary("graph.dot", run({"graph", file}).out);
    const Outcome rendered = runProgram(kDot, {"-Tsvg", dotFile});
    EXPECT_EQ(rendered.status, 0) << file << ": " << rendered.err;
    EXPECT_TRUE(rendered.err.empty()) << file << ": " << rendered.err;
    EXPECT_NE(rendered.out.find("<svg"), std::string::npos) << file;
  }
}

TEST(Dump, WritesATreeThatLoadsToItself) {
  for (const std::string& name : kGoodExamples) {
    const Outcome first = run({"dump", example(name)});
    ASSERT_EQ(first.status, 0) << name << ": " << first.err;
    const std::string dumped = writeTemporary("dumped.json", first.out);
    const Outcome second = run({"dump", dumped});
    EXPECT_EQ(second.out, first.out) << name;
    // The same set-up, as every query sees it.
    EXPECT_EQ(run({"report", "-"}, dumped).out, run({"report", "-"}, example(name)).out) << name;
  }
}

}  // namespace
}  // namespace cosim::testing
