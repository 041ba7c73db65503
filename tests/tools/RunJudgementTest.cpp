// What check says of a set-up as the run will take it: a suppressed transfer judged as if it
// were read, strings and keys that the run reads as something other than meant, one cause told
// once at its place, and values that no run uses as meant.

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "diagnostics/Diagnose.h"
#include "query-table/SetupWalk.h"
#include "vorn/Database.h"
#include "vorn/SettingsFile.h"
#include "vorn/SourceMap.h"

namespace cosim::testing {
namespace {

using diagnostics::Diagnostic;
using nlohmann::json;

// The pointers below are built from this one, which therefore has to be defined before them.
const std::string kInterface = "/Settings/CouplingInterface/Interface-1";
const std::string kForce = kInterface + "/DataTransfer/Force";
const std::string kDisplacement = kInterface + "/DataTransfer/Displacement";

// This JSON type sorts the members of an object by name, unlike an ordered one. A set-up written
// from it has Displacement before Force and CouplingInterface before MaximumIterations, and the
// expected lists in this file follow that order.
json loadExample(const std::string& name) {
  std::ifstream in(std::string(VORN_EXAMPLES) + "/" + name + ".json");
  std::stringstream text;
  text << in.rdbuf();
  return json::parse(text.str());
}

// These three wrap a patch in the levels above it, each building on the one before: force puts its
// content under the Force transfer, interface under Interface-1, settings under the root.
json settings(const json& content) { return {{"Settings", content}}; }
json interface(const json& content) {
  return settings({{"CouplingInterface", {{"Interface-1", content}}}});
}
json force(const json& content) { return interface({{"DataTransfer", {{"Force", content}}}}); }

// One set-up, and every diagnostic that check gives for it.
struct Case {
  // Shown with a failure, which is how to tell the cases of one table apart.
  const char* what;
  json patch;                         // merged into the example; a string is the whole file
  std::vector<std::string> expected;  // "severity pointer: message", in the file's order
  // Told by the first diagnostic: a note, and the value meant; empty for none.
  std::string note{};
  std::string suggestion{};
  // Comes last, so a case for another example has to write out "note" and "suggestion" too, if
  // only as empty strings.
  const char* example = "fluid-structure";
};

// The diagnostics of the example with "patch", one line each, and the first of them.
std::vector<std::string> check(const Case& c, std::vector<Diagnostic>& all) {
  std::string text;
  // A string is taken as it is, without an example, which lets a case give text that is no
  // settings file at all.
  if (c.patch.is_string()) {
    text = c.patch.get<std::string>();
  } else {
    json document = loadExample(c.example);
    document.merge_patch(c.patch);
    text = document.dump(2);
  }
  // The order matters: loading fills the database and the source map, SetupRecords takes no
  // argument and draws on what is loaded, and the diagnosis needs both the records and the map.
  // The database is cleared afterwards so that the next case starts from nothing.
  vorn::SourceMap source;
  vorn::loadSettingsWithSourceMap(text, "setup.json", source);
  const querytable::SetupRecords setup;
  all = diagnostics::diagnose(setup, source).diagnostics;
  Database::clear();
  std::vector<std::string> lines;
  for (const Diagnostic& diagnostic : all) {
    lines.push_back(std::string(diagnostics::severityName(diagnostic.severity)) + " " +
                    diagnostic.pointer + ": " + diagnostic.message);
  }
  return lines;
}

void expectCases(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<Diagnostic> all;
    // The whole list must match, in order and number, so a second report of the same mistake fails
    // the case. The expectation does not stop the loop, and the cases after it still run.
    EXPECT_EQ(check(c, all), c.expected);
    if (all.empty()) continue;
    const Diagnostic& first = all.front();
    // An empty "note" leaves the notes unchecked. One that is given must equal a note of the first
    // diagnostic in full.
    if (!c.note.empty()) {
      EXPECT_NE(std::find(first.notes.begin(), first.notes.end(), c.note), first.notes.end())
          << ::testing::PrintToString(first.notes);
    }
    // Unlike the note, this is checked for each case with a diagnostic: an empty "suggestion"
    // demands that the first one suggests nothing.
    EXPECT_EQ(first.suggestion.value_or(""), c.suggestion);
  }
}

// The warning at a value of "pointer" that an optimized one-way analysis does not use.
std::string unusedInOneWay(const std::string& pointer) {
  // The message names the last part of the pointer alone, so ".../Stabilization/Option" is
  // reported as "Option".
  const std::string name = pointer.substr(pointer.rfind('/') + 1);
  return "warning " + pointer + ": the run does not use \"" + name +
         "\": the analysis is an optimized one-way analysis";
}

// Goes with findings that would be errors in a transfer that is read. A finding that is a warning
// in any case has the first half alone, as the suspect value below shows.
const std::string kSuppressedNote =
    "no query reads it while the transfer is suppressed; it is an error once it is read";

TEST(RunJudgement, JudgesASuppressedTransferAsIfItWereRead) {
  // By itself this is an array of two elements. Placed in a braced list whose other elements are
  // also pairs that start with a string, it becomes the member "Suppress" of the resulting object.
  const json suppressed = {"Suppress", true};
  // The first two cases differ in "Suppress" alone: the same missing key is a warning with a note
  // while the transfer is suppressed, and an error once it is read. The broken reference shows
  // that a suggestion is still made for a suppressed transfer.
  expectCases({
      {"a missing required key",
       force({suppressed, {"ConvergenceTarget", nullptr}}),
       {"warning " + kForce + "/ConvergenceTarget: missing key \"ConvergenceTarget\" in \"Force\""},
       kSuppressedNote},
      {"the same key missing from a transfer that is read",
       force({{"ConvergenceTarget", nullptr}}),
       {"error " + kForce + "/ConvergenceTarget: missing key \"ConvergenceTarget\" in \"Force\""}},
      {"a suspect value",
       force({suppressed, {"RelaxationFactor", 1.5}}),
       {"warning " + kForce + "/RelaxationFactor: the relaxation factor 1.5 is not in (0, 1]"},
       "no query reads it while the transfer is suppressed"},
      {"a broken reference",
       force({suppressed, {"SourceVariable", "forces"}}),
       {"warning " + kForce +
        "/SourceVariable: source variable \"forces\" is not declared by participant \"Fluid\""},
       kSuppressedNote,
       "force"},
  });
}

TEST(RunJudgement, SaysWhatTheRunMakesOfAStringItDoesNotName) {
  const std::string option = kForce + "/Option";
  // Setting strings are matched by case, so "on" is read as off and draws a warning, while "Off"
  // is a known string and draws none. For a misspelt transfer option, closeness decides:
  // "UsingExpresion" is near a known string and explains the missing source variable, which gives
  // one error, but "Interpolated" is near none, which gives two findings.
  expectCases({
      {"a face alignment",
       interface({{"MappingControl", {{"FaceAlignment", "Opposite"}}}}),
       {"warning " + kInterface +
        "/MappingControl/FaceAlignment: \"FaceAlignment\": \"Opposite\" is none of its setting "
        "strings, so the run reads it as unrecognized (0)"},
       "accepted: \"ProgramControlled\", \"OppositeOrientation\" and \"SameOrientation\"",
       "OppositeOrientation"},
      {"an intensive mapping in lower case",
       interface({{"MappingControl", {{"ConservativeIntensive", "on"}}}}),
       {"warning " + kInterface +
        "/MappingControl/ConservativeIntensive: \"ConservativeIntensive\": \"on\" is none of its "
        "setting strings, so the run reads it as off"},
       "",
       "On"},
      {"off, said as such",
       interface({{"MappingControl", {{"ConservativeIntensive", "Off"}}}}),
       {}},
      // The source variable is read only because the option is misspelt: one error, there.
      {"a misspelt expression without a source variable",
       force({{"Option", "UsingExpresion"}, {"SourceVariable", nullptr}}),
       {"error " + option +
        ": \"Option\": \"UsingExpresion\" is none of its setting strings, so the transfer is "
        "not an expression transfer"},
       "so the run reads \"SourceVariable\", and \"Force\" has none",
       "UsingExpression"},
      // Nothing close was meant: the missing variable is a mistake of its own.
      {"another option without a source variable",
       force({{"Option", "Interpolated"}, {"SourceVariable", nullptr}}),
       {"error " + kForce + "/SourceVariable: missing key \"SourceVariable\" in \"Force\"",
        "warning " + option +
            ": \"Option\": \"Interpolated\" is none of its setting strings, so the transfer is "
            "not an expression transfer"}},
  });
}

TEST(RunJudgement, TellsAMisspeltKeyByWhatTheRunLoses) {
  // The severity follows what is lost. With the right key removed by null, the misspelt one is an
  // error, since a default or nothing takes its place. With the example's "RampingOption" still
  // there, "RampingOptoin" costs nothing and is a warning. Suppressing the transfer turns the
  // error into a warning. A key that resembles no known one, such as "Expression", gives no
  // finding here.
  expectCases({
      {"an optional key",
       force({{"RampingOption", nullptr}, {"rampingOption", "Linear"}}),
       {"error " + kForce +
        "/rampingOption: \"rampingOption\" is not a known key, so the run uses the default of "
        "\"RampingOption\": None"},
       "",
       "RampingOption"},
      {"a directory",
       force({{"Stabilization", nullptr},
              {"stabilisation", {{"Option", "Aitken"}, {"CoupleWithGlobalStabilization", true}}}}),
       {"error " + kForce +
        "/stabilisation: \"stabilisation\" is not a known key, so the run reads nothing of "
        "\"Stabilization\""},
       "",
       "Stabilization"},
      {"beside the key meant",
       force({{"RampingOptoin", "None"}}),
       {"warning " + kForce + "/RampingOptoin: no query reads the key \"RampingOptoin\""},
       "",
       "RampingOption"},
      {"in a transfer that is not read",
       force({{"Suppress", true}, {"RampingOption", nullptr}, {"rampingOption", "Linear"}}),
       {"warning " + kForce +
        "/rampingOption: \"rampingOption\" is not a known key, so the run uses the default of "
        "\"RampingOption\": None"},
       kSuppressedNote,
       "RampingOption"},
      {"a required key in a transfer that is not read",
       force({{"Suppress", true}, {"RelaxationFactor", nullptr}, {"RelaxationFacter", 0.5}}),
       {"warning " + kForce +
        "/RelaxationFacter: \"RelaxationFacter\" is not a known key; \"RelaxationFactor\" is "
        "required here"},
       kSuppressedNote,
       "RelaxationFactor"},
      {"resembling no known key", force({{"Expression", "2 * force"}}), {}},
  });
}

TEST(RunJudgement, TellsOneCauseOnceAtItsPlace) {
  // One mistake can make several queries fail, and each case expects it to be told once where it
  // was made. Without "MappingControl" there is one error for the directory, and its three
  // required keys appear in a note. The empty region list replaces the example's list, since a
  // merge patch does not join arrays; the two queries that fail through it are named in a note as
  // well.
  expectCases({
      // The listing fails on one transfer; the other is judged all the same.
      {"a failing listing",
       interface({{"DataTransfer",
                   {{"Force", {{"Suppress", "false"}}},
                    {"Displacement", {{"ConvergenceTarget", nullptr}}}}}}),
       {"error " + kDisplacement +
            "/ConvergenceTarget: missing key \"ConvergenceTarget\" in \"Displacement\"",
        "error " + kForce +
            "/Suppress: \"Suppress\": expected true or false, found the string "
            "\"false\""}},
      {"an empty region list",
       interface({{"SideTwoRegions", json::array()}}),
       {"error " + kInterface +
        "/SideTwoRegions: \"SideTwoRegions\" is empty: the side couples no region, and its "
        "topology and discretization cannot be told"},
       "getTopology and getRegionDiscretization fail because of this"},
      {"a file that is no settings file",
       "{\"name\": \"x\", \"version\": 1}",
       {"error /Settings: missing key \"Settings\" in the top-level object"}},
      {"a missing directory of required keys",
       interface({{"MappingControl", nullptr}}),
       {"error " + kInterface +
        "/MappingControl: missing key \"MappingControl\" in \"Interface-1\""},
       "\"MappingControl\" holds \"FaceAlignment\", \"PoorIntersectionThreshold\" and "
       "\"StopIfPoorIntersection\""},
      {"a reversed target side",
       force({{"TargetSide", "One"}}),
       {"error " + kForce +
        "/TargetSide: \"TargetSide\" is \"One\", but the variables are declared the other way "
        "round: target variable \"FDNS\" by participant \"Structure\" on side Two, source "
        "variable \"force\" by \"Fluid\" on side One"},
       "",
       "Two"},
  });
}

TEST(RunJudgement, JudgesWhetherTheRunCanUseAValue) {
  const json served = loadExample("server-coupling");
  // An end time must be above zero, so 0.0 is refused like -0.2, but with "EndTimeBased" false it
  // is not judged at all. Being unused outranks being senseless: limits of 0 in a one-way or fully
  // served analysis give the warning that the run does not use them, and no word on the value. The
  // one-way list also holds the transfers' ramping, relaxation and stabilization, which the
  // example sets itself.
  expectCases({
      {"a negative end time",
       settings({{"EndTime", -0.2}}),
       {"error /Settings/EndTime: \"EndTime\" is -0.2: the analysis ends before its first time "
        "step"}},
      {"an end time of zero",
       settings({{"EndTime", 0.0}}),
       {"error /Settings/EndTime: \"EndTime\" is 0.0: the analysis ends before its first time "
        "step"}},
      {"an end time that a run of steps does not use",
       settings({{"EndTimeBased", false}, {"EndTime", -0.2}}),
       {}},
      // The minimum of 1 is above the maximum only because the maximum makes no sense.
      {"no coupling iteration",
       settings({{"MaximumIterations", 0}}),
       {"warning /Settings/MaximumIterations: \"MaximumIterations\" is 0: a step runs no "
        "coupling iteration"}},
      // The limits make no sense, yet the run does not use them: that is all there is to say.
      {"no coupling iteration in a one-way analysis",
       settings({{"MaximumIterations", 0}, {"MinimumIterations", 0}, {"IsOptimizedOneWay", true}}),
       {unusedInOneWay(kDisplacement + "/RampingOption"),
        unusedInOneWay(kDisplacement + "/RelaxationFactor"),
        unusedInOneWay(kDisplacement + "/Stabilization/Option"),
        unusedInOneWay(kForce + "/RampingOption"), unusedInOneWay(kForce + "/RelaxationFactor"),
        unusedInOneWay(kForce + "/Stabilization/Option"),
        unusedInOneWay("/Settings/MaximumIterations"),
        unusedInOneWay("/Settings/MinimumIterations")}},
      {"no coupling iteration where servers serve every interface",
       settings({{"MaximumIterations", 0}, {"MinimumIterations", 0}}),
       {"warning /Settings/MaximumIterations: the run does not use \"MaximumIterations\": every "
        "interface is served by a server",
        "warning /Settings/MinimumIterations: the run does not use \"MinimumIterations\": every "
        "interface is served by a server"},
       "",
       "",
       "server-coupling"},
  });
}

}  // namespace
}  // namespace cosim::testing
