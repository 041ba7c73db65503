// What the run makes of a set-up: the cause of each answer in report, query and diff, the
// overrides held to the queries' own answers, and check's word on each value the run ignores.

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "RunProgram.h"
#include "cosim/AnswerOverrides.h"
#include "query-table/QueryTable.h"
#include "query-table/SetupWalk.h"
#include "support/SettingsTest.h"
#include "vorn/SettingsFile.h"

namespace cosim::testing {
namespace {

// Members in the order they are written, so that a variant keeps the example's lines.
using json = nlohmann::ordered_json;

// The build defines the macro as the path of the program under test. Most checks here start it as
// a process of its own and judge its output and exit status.
const std::string kExecutable = COSIM_SETTINGS_EXECUTABLE;

// An example that cannot be read comes back from readFile as empty text, which the parser rejects
// with an exception, so a wrong name or directory fails the test instead of yielding an empty
// document.
json example(const std::string& name) {
  return json::parse(readFile(std::string(VORN_EXAMPLES) + "/" + name + ".json"));
}

// The example with "patch" merged in, as a file of its own.
std::string variant(const std::string& name, const json& patch, const std::string& file) {
  // A merge patch goes member by member: objects merge, null removes a member, and anything else,
  // arrays included, replaces what was there. A case therefore names just the members that it
  // changes.
  json document = example(name);
  document.merge_patch(patch);
  const std::string path = temporaryPath(file + ".json");
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before a program is started on the path. Indented output puts members on lines of their own,
  // which gives them distinct places for placeOfMember to find.
  std::ofstream(path, std::ios::binary) << document.dump(2);
  return path;
}

const json kOneWay = {{"Settings", {{"IsOptimizedOneWay", true}}}};
// The null takes "EndTimeBased" out of the example when the patch is merged; it does not write a
// null into the file.
const json kSteady = {{"Settings",
                       {{"AnalysisType", "Steady"},
                        {"EndTimeBased", nullptr},
                        {"CouplingParticipant",
                         {{"Fluid", {{"ParticipantAnalysisType", "Steady"}}},
                          {"Structure", {{"ParticipantAnalysisType", "Steady"}}}}}}}};
const json kForce = {
    {"Settings", {{"CouplingInterface", {{"Interface-1", {{"DataTransfer", {{"Force", {}}}}}}}}}}};

// Works on a copy, so shared patches such as kOneWay stay as they are. Where both set a member,
// "second" wins. A null in "second" is used up here, removing the member from "first", and does
// not reach the example; a patch that must remove a key of the example has to be passed as
// "first".
json merged(json first, const json& second) {
  first.merge_patch(second);
  return first;
}

// "members" takes the place of the empty "Force" in a copy of kForce. A null among them survives,
// since this is an assignment and not a merge, and so removes that key from the example later on.
json forcePatch(const json& members) {
  json patch = kForce;
  patch["Settings"]["CouplingInterface"]["Interface-1"]["DataTransfer"]["Force"] = members;
  return patch;
}

// The record of "query" with "arguments" in a JSON report, with its group's arguments first.
json recordOf(const std::string& report, const std::string& query, const json& arguments) {
  // The group's arguments and the record's own are joined before the comparison, so a caller gives
  // the full list in order and need not know how the report splits it. A record without
  // "arguments" adds nothing to its group's.
  const json document = json::parse(report);
  for (const json& group : document.at("groups")) {
    for (const json& record : group.at("records")) {
      json whole = group.at("arguments");
      for (const json& argument : record.value("arguments", json::array())) {
        whole.push_back(argument);
      }
      if (record.at("query") == query && whole == arguments) return record;
    }
  }
  // Null stands for no such record; the caller tests is_object() before it reads a member.
  return nullptr;
}

// "line:column" of the first member named "name" in "text".
std::string placeOfMember(const std::string& text, const std::string& name) {
  // The quotes and the colon keep the search from stopping at a string value or at a longer key
  // that ends in the same letters. The first match counts, so a case can name a repeated key only
  // where its first occurrence is the one meant.
  const std::size_t at = text.find("\"" + name + "\":");
  // The mark cannot equal a real place, so a misspelt name in a case shows up as a mismatch of
  // texts.
  if (at == std::string::npos) return "?";
  std::size_t line = 1;
  std::size_t lineStart = 0;
  for (std::size_t i = 0; i < at; ++i) {
    if (text[i] == '\n') {
      ++line;
      lineStart = i + 1;
    }
  }
  // Lines and columns count from one, and the column is that of the opening quote, in bytes. A
  // member indented by four spaces has at - lineStart = 4 and so stands in column 5.
  return std::to_string(line) + ":" + std::to_string(at - lineStart + 1);
}

// One query on one variant of an example, and the cause expected for it. "name" serves as the
// test's name and as the variant's file name, so it must be unique and made of letters, digits and
// underscores. "kind" also decides which checks apply: "not asked" means no answer.
struct CauseCase {
  std::string name;
  std::string example;
  json patch;
  std::string query;
  json arguments;
  std::string kind;
  // The cause's text, "{Name}" for the place of the first member of that name.
  std::string text;
};

// GoogleTest finds this by the type's namespace and prints the name in its messages.
void PrintTo(const CauseCase& c, std::ostream* out) { *out << c.name; }

class EachAnswer : public ::testing::TestWithParam<CauseCase> {};

// report (text and JSON) and query give the one cause, in the same words.
TEST_P(EachAnswer, CarriesItsCause) {
  const CauseCase& c = GetParam();
  const std::string path = variant(c.example, c.patch, c.name);
  const std::string written = readFile(path);
  std::string text = c.text;
  // Replaces each "{Name}" by the file's path and the place of that member, so "set at
  // {RampingOption}" turns into "set at", the path, the line and the column. Places are taken from
  // the written variant, so cases need no change when an example gains or loses lines.
  for (std::size_t at = text.find('{'); at != std::string::npos; at = text.find('{', at)) {
    const std::size_t end = text.find('}', at);
    const std::string place = placeOfMember(written, text.substr(at + 1, end - at - 1));
    text.replace(at, end + 1 - at, path + ":" + place);
  }
  const Outcome report = runProgram(kExecutable, {"report", "--format", "json", path});
  ASSERT_EQ(report.status, 0) << report.err;
  const json record = recordOf(report.out, c.query, c.arguments);
  ASSERT_TRUE(record.is_object()) << report.out;
  EXPECT_EQ(record.at("cause").at("kind"), c.kind) << record;
  EXPECT_EQ(record.at("cause").at("text"), text) << record;
  // An answer must be there exactly when the query was asked: an overridden query still shows one,
  // while a query that is not asked has a cause alone.
  EXPECT_EQ(record.contains("answer"), c.kind != "not asked") << record;
  EXPECT_FALSE(record.contains("error")) << record;

  const Outcome plain = runProgram(kExecutable, {"report", path});
  // In the text form the cause follows an answer in brackets, as in (default: "RampingOption" is
  // absent), but stands bare where there is no answer. The newline pins it to the end of its line.
  EXPECT_NE(plain.out.find(c.kind == "not asked" ? "  " + text + "\n" : "  (" + text + ")\n"),
            std::string::npos)
      << plain.out;

  // There is no answer to compare for these, so the query command is tried with the other kinds
  // alone.
  if (c.kind == "not asked") return;
  std::vector<std::string> call = {"query", "--format", "json", path, c.query};
  // Each argument is converted to a string here, which throws for any other JSON type, so a case
  // must write its arguments as strings.
  for (const json& argument : c.arguments) call.push_back(argument);
  const Outcome asked = runProgram(kExecutable, call);
  ASSERT_EQ(asked.status, 0) << asked.err;
  EXPECT_EQ(json::parse(asked.out).at("cause"), record.at("cause")) << asked.out;
}

// Two plain strings make an array. The braces would give an object only if each element were
// itself a pair that starts with a string.
const json kForceArguments = {"Interface-1", "Force"};

// The cases cover the four kinds: set, default, overridden and not asked. The default comes from
// removing the key with null. In "one_way_relaxation" the file does hold a factor, 0.7, and the
// cause must still be the override. The cases on "conjugate-heat-transfer" have an empty patch, so
// they rest on that example being steady as it stands.
INSTANTIATE_TEST_SUITE_P(
    Causes, EachAnswer,
    ::testing::Values(
        CauseCase{"set", "fluid-structure", json::object(), "getRampingOption", kForceArguments,
                  "set", "set at {RampingOption}"},
        CauseCase{"default", "fluid-structure", forcePatch({{"RampingOption", nullptr}}),
                  "getRampingOption", kForceArguments, "default",
                  "default: \"RampingOption\" is absent"},
        CauseCase{"one_way_relaxation", "fluid-structure",
                  merged(kOneWay, forcePatch({{"RelaxationFactor", 0.7}})), "getRelaxationFactor",
                  kForceArguments, "overridden",
                  "overridden by \"IsOptimizedOneWay\" at {IsOptimizedOneWay}: the analysis is an "
                  "optimized "
                  "one-way analysis"},
        CauseCase{"one_way_ramping", "fluid-structure", kOneWay, "getRampingOption",
                  kForceArguments, "overridden",
                  "overridden by \"IsOptimizedOneWay\" at {IsOptimizedOneWay}: the analysis is an "
                  "optimized "
                  "one-way analysis"},
        CauseCase{"one_way_limit", "fluid-structure", kOneWay, "getMaximumIterations",
                  json::array(), "overridden",
                  "overridden by \"IsOptimizedOneWay\" at {IsOptimizedOneWay}: the analysis is an "
                  "optimized "
                  "one-way analysis"},
        CauseCase{
            "all_served_limit",
            "server-coupling",
            {{"Settings", {{"MaximumIterations", 8}}}},
            "getMaximumIterations",
            json::array(),
            "overridden",
            "overridden by \"CouplingInterface\" at {CouplingInterface}: every interface is served "
            "by a server"},
        CauseCase{"steady_end_time", "fluid-structure", kSteady, "getEndTime", json::array(),
                  "not asked", "not asked: steady analysis"},
        CauseCase{"steady_steps", "conjugate-heat-transfer", json::object(), "getNumberOfSteps",
                  json::array(), "not asked", "not asked: steady analysis"},
        CauseCase{"steady_end_time_based", "conjugate-heat-transfer", json::object(),
                  "isEndTimeBased", json::array(), "overridden",
                  "overridden by \"AnalysisType\" at {AnalysisType}: the analysis is steady"}),
    [](const ::testing::TestParamInfo<CauseCase>& test) { return test.param.name; });

// The query bodies carry out the overrides; the table says what they give. The two agree.
class OverrideAgreement : public SettingsTest {};

// Works inside this process, on the database, and not through the program. For each override it
// loads a set-up in which the override holds, walks the queries, and compares those that the table
// lists for it with the table's answers.
TEST_F(OverrideAgreement, EveryOverriddenQueryAnswersAsTheTableSays) {
  struct Holding {
    std::string name;
    std::string example;
    json patch;
  };
  // The first set-up also switches on the one-way analysis, so the conditions of two overrides
  // meet. The queries listed for "AllServed" must still name that one as their override.
  const std::vector<Holding> cases = {
      {"AllServed",
       "server-coupling",
       {{"Settings", {{"MaximumIterations", 8}, {"IsOptimizedOneWay", true}}}}},
      {"OptimizedOneWay", "fluid-structure", kOneWay},
      {"Steady", "fluid-structure", kSteady},
  };
  for (const Holding& holding : cases) {
    // Kept as a reference because the records are compared with it by address below; a copy would
    // never match.
    const settings::AnswerOverride& override = settings::answerOverride(holding.name);
    // The database is shared by the whole process, so the settings of the case before must go
    // first. The variants can share one file name, since each is loaded before the next is
    // written.
    Database::clear();
    vorn::loadSettingsFile(variant(holding.example, holding.patch, "agreement"));
    std::size_t seen = 0;
    querytable::walkSetup([&](const querytable::Record& record) {
      const settings::OverriddenQuery* overridden =
          settings::overriddenQuery(override, record.query->name);
      if (overridden == nullptr) return;
      ++seen;
      EXPECT_EQ(record.overriddenBy, &override) << record.query->name;
      // An empty answer in the table means that the run does not put the query at all, so there is
      // nothing to compare.
      if (overridden->answer.empty()) {
        EXPECT_FALSE(record.asked()) << record.query->name;
      } else {
        // Inside the lambda a failed assertion leaves just this record, and the walk goes on. The
        // error is read only when the assertion fails, that is, when there is no answer.
        ASSERT_TRUE(record.answer) << record.query->name << ": " << record.error->message;
        EXPECT_EQ(querytable::answerText(*record.answer), overridden->answer) << record.query->name;
      }
    });
    // Without this the test would pass with nothing compared if the walk met none of the
    // override's queries.
    EXPECT_GT(seen, 0u) << override.reason;
  }
}

TEST(Diff, ComparesOnlyWhatTheRunAsks) {
  const std::string without = temporaryPath("steady-without.json");
  std::ofstream(without, std::ios::binary) << example("conjugate-heat-transfer").dump(2);
  // The example is steady, so the run asks for neither the end time nor the number of steps.
  // Adding both values changes the file but nothing in the run, and diff must exit with 0.
  const std::string with = variant(
      "conjugate-heat-transfer", {{"Settings", {{"EndTime", 1.0}, {"NumberOfSteps", 1}}}}, "with");
  const Outcome same = runProgram(kExecutable, {"diff", with, without});
  EXPECT_EQ(same.status, 0) << same.out;
  EXPECT_EQ(same.out, "no changes in the run\n");
  // Switching the override on shows the answers it replaces, with both causes.
  const std::string oneWay = variant("fluid-structure", kOneWay, "one-way");
  // The example comes first and the variant second, so changes read from old to new: the limit of
  // 10 in the file gives way to the 1 of a one-way analysis. A difference makes the exit status 1.
  const Outcome switched = runProgram(
      kExecutable, {"diff", std::string(VORN_EXAMPLES) + "/fluid-structure.json", oneWay});
  EXPECT_EQ(switched.status, 1);
  EXPECT_NE(switched.out.find("changed  getMaximumIterations(): 10 -> 1\n"), std::string::npos)
      << switched.out;
  EXPECT_NE(switched.out.find("         set -> overridden by \"IsOptimizedOneWay\" at " + oneWay +
                              ":" + placeOfMember(readFile(oneWay), "IsOptimizedOneWay") +
                              ": the analysis is an optimized one-way analysis\n"),
            std::string::npos)
      << switched.out;
}

// A variant whose file holds values that an override makes useless. "reason" is the text that the
// warnings give after the colon.
struct UnusedCase {
  std::string name;
  std::string example;
  json patch;
  // The pointers of the values that check names as unused, in file order, with the note's
  // start.
  std::vector<std::string> pointers;
  std::string reason;
};

void PrintTo(const UnusedCase& c, std::ostream* out) { *out << c.name; }

class EachUnusedValue : public ::testing::TestWithParam<UnusedCase> {};

TEST_P(EachUnusedValue, IsAWarningAtTheValueThatNamesTheOverride) {
  const UnusedCase& c = GetParam();
  const std::string path = variant(c.example, c.patch, c.name);
  const Outcome checked = runProgram(kExecutable, {"check", "--format", "json", path});
  // The test accepts any status but 2, at which it stops before parsing and shows the standard
  // error.
  ASSERT_NE(checked.status, 2) << checked.err;
  const json document = json::parse(checked.out);
  std::vector<std::string> pointers;
  for (const json& diagnostic : document.at("diagnostics")) {
    // Findings of other rules on the same file are passed over, so a case lists the pointers of
    // this rule alone.
    if (diagnostic.at("rule") != "overridden-value") continue;
    pointers.push_back(diagnostic.at("pointer"));
    EXPECT_EQ(diagnostic.at("severity"), "warning");
    const std::string message = diagnostic.at("message");
    EXPECT_NE(message.find(": " + c.reason), std::string::npos) << message;
    EXPECT_NE(diagnostic.at("notes").dump().find(" overrides it: "), std::string::npos)
        << diagnostic;
  }
  // Compares the order as well as the values, so a pointer that is missing, extra or out of place
  // fails.
  EXPECT_EQ(pointers, c.pointers) << checked.out;
  // The run reads none of them: the unread list names each.
  for (const std::string& pointer : c.pointers) {
    // The quotes make the match whole: "/Settings/EndTime" must not be found in
    // "/Settings/EndTimeBased".
    EXPECT_NE(document.at("unread").dump().find("\"" + pointer + "\""), std::string::npos)
        << pointer << " in " << document.at("unread");
  }
}

const std::string kForcePointer = "/Settings/CouplingInterface/Interface-1/DataTransfer/Force/";

// In "one_way" the pointers follow the example's own order, with Force before Displacement,
// because the ordered JSON type keeps it. An empty pointer list, as in the last case, demands that
// the rule stays silent.
INSTANTIATE_TEST_SUITE_P(
    Values, EachUnusedValue,
    ::testing::Values(
        UnusedCase{"all_served",
                   "server-coupling",
                   {{"Settings", {{"MaximumIterations", 8}}}},
                   {"/Settings/MaximumIterations"},
                   "every interface is served by a server"},
        UnusedCase{"one_way",
                   "fluid-structure",
                   merged(kOneWay, forcePatch({{"RelaxationFactor", 0.7},
                                               {"Stabilization", {{"Option", "Aitken"}}}})),
                   {"/Settings/MaximumIterations", "/Settings/MinimumIterations",
                    kForcePointer + "RelaxationFactor", kForcePointer + "RampingOption",
                    kForcePointer + "Stabilization/Option",
                    "/Settings/CouplingInterface/Interface-1/DataTransfer/Displacement/"
                    "RelaxationFactor",
                    "/Settings/CouplingInterface/Interface-1/DataTransfer/Displacement/"
                    "RampingOption",
                    "/Settings/CouplingInterface/Interface-1/DataTransfer/Displacement/"
                    "Stabilization/Option"},
                   "the analysis is an optimized one-way analysis"},
        UnusedCase{"steady",
                   "conjugate-heat-transfer",
                   {{"Settings", {{"EndTime", 1.0}, {"NumberOfSteps", 1}}}},
                   {"/Settings/EndTime", "/Settings/NumberOfSteps"},
                   "the analysis is steady"},
        // A value that is also malformed gets its one warning, which says that nothing reads it.
        UnusedCase{"malformed_and_unused",
                   "server-coupling",
                   {{"Settings", {{"MaximumIterations", "8"}}}},
                   {},
                   ""}),
    [](const ::testing::TestParamInfo<UnusedCase>& test) { return test.param.name; });

TEST(UnreadKeys, NameWhatTheRunDoesNotRead) {
  const Outcome report = runProgram(
      kExecutable,
      {"report", "--unread",
       variant("server-coupling", {{"Settings", {{"MaximumIterations", 8}}}}, "unread-served")});
  ASSERT_EQ(report.status, 0) << report.err;
  // Cuts off the report before the list, so that a match there cannot satisfy the checks below. If
  // the heading is absent, find gives npos and substr throws, which fails the test.
  const std::string unread = report.out.substr(report.out.find("Keys that no query reads"));
  // A value that an override hides, and a suppressed transfer, once as a whole.
  EXPECT_NE(unread.find("  /Settings/MaximumIterations\n"), std::string::npos) << unread;
  EXPECT_NE(unread.find("  /Settings/CouplingInterface/Temperatures/DataTransfer/"
                        "Temperature Measured\n"),
            std::string::npos)
      << unread;
  // With the line for the transfer itself found above, this shows that none of its members is
  // listed as well.
  EXPECT_EQ(unread.find("Temperature Measured/"), std::string::npos) << unread;
}

TEST(UnreadKeys, CountALinkedValueAsRead) {
  json document = example("fluid-structure");
  json& force = document["Settings"]["CouplingInterface"]["Interface-1"]["DataTransfer"]["Force"];
  document["Settings"]["SharedStabilization"] = force["Stabilization"];
  force["Stabilization"] = {{"$link", "/Settings/SharedStabilization"}};
  const std::string path = temporaryPath("linked-stabilization.json");
  std::ofstream(path, std::ios::binary) << document.dump(2);
  const Outcome report = runProgram(kExecutable, {"report", "--unread", path});
  ASSERT_EQ(report.status, 0) << report.err;
  // The stabilization is reached through the link, so its shared place must not turn up among the
  // unread keys. The check of isQuasiNewton below shows that the linked value did reach the run.
  EXPECT_EQ(report.out.find("SharedStabilization"), std::string::npos) << report.out;
  EXPECT_NE(report.out.find("isQuasiNewton                      true"), std::string::npos)
      << report.out;
}

}  // namespace
}  // namespace cosim::testing
