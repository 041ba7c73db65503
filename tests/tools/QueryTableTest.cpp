/*
 * Checks the table of queries from three directions: its rows against the exported query list, its
 * lookup and parsing of command-line style arguments, and its answers on a filled settings tree. A
 * name and its arguments first resolve to a row, the row is then asked, and the answer can be
 * turned into text or tested for being a default. The fixture writes a fluid-structure set-up key
 * by key, and tests change single keys of it before they ask. The last tests run the walk over
 * that set-up, which asks the queries entity by entity and records answers and failures. A walk
 * sees the tree as it is at that moment, so edits come before it.
 */
#include <algorithm>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "query-table/QueryTable.h"
#include "query-table/SetupWalk.h"
#include "support/SettingsTest.h"

namespace cosim::testing {
namespace {

using querytable::Answer;
using querytable::ArgumentError;
using querytable::Enumeration;
using Names = std::vector<std::string>;

// Every exported query with the kinds of its arguments, as the rows of the description name
// them: each name parameter by its entity ("interface_name": interface), then the side or
// participant type.
std::string kindOf(const std::string& parameter) {
  // Cuts at the last "_name": "interface_name" has it at index 9 and gives "interface". A
  // parameter without it gives npos from rfind, and substr then keeps the whole text.
  return parameter.substr(0, parameter.rfind("_name"));
}
// The SIGNATURE_ macros cover the argument shapes that the included list may use. A shape without
// a macro here would fail to compile, so a new one cannot slip past the comparison.
#define SIGNATURE_NONE std::string()
#define SIGNATURE_NAME(a) (kindOf(#a))
#define SIGNATURE_NAMES(a, b) (kindOf(#a) + ", " + kindOf(#b))
#define SIGNATURE_NAME_SIDE(a) (kindOf(#a) + ", side")
#define SIGNATURE_NAMES_SIDE(a, b) (kindOf(#a) + ", " + kindOf(#b) + ", side")
#define SIGNATURE_PARTICIPANT_TYPE (std::string("participant type"))
// The argument shape is pasted onto SIGNATURE_, which picks the macro above:
// NAMES_SIDE(interface_name, transfer_name) becomes SIGNATURE_NAMES_SIDE(interface_name,
// transfer_name) and yields "interface, transfer, side". The comma at the end makes the expansion
// one element of the initializer list below.
#define COSIM_QUERY(family, function, query, arguments, answer) \
  std::string(#query) + "(" + SIGNATURE_##arguments + ")",
// The list is included inside the braces, so its entries turn straight into strings. The macro
// must be defined before the include.
const std::vector<std::string> kExportedQueries = {
#include "cosim/Queries.def"
};
#undef COSIM_QUERY

// The row that a command line with these arguments would run.
const querytable::Query& row(const std::string& name, const querytable::Arguments& arguments) {
  const querytable::Query* query = querytable::resolveQuery(name, arguments);
  // A misspelt query or a wrong argument count in a test ends here with the name, instead of in a
  // null dereference.
  if (query == nullptr) throw std::logic_error("no row " + name);
  return *query;
}

// The arguments are used twice, first to choose between rows of the same name and then to run the
// chosen one. What the query throws passes through, so tests can expect it here.
Answer ask(const std::string& name, const querytable::Arguments& arguments) {
  return querytable::ask(row(name, arguments), arguments);
}

// A fluid-structure set-up in which every query has an answer.
class QueryTableTest : public SettingsTest {
 protected:
  // Tests depend on these exact names and values. The side participants and regions repeat keys
  // that the two addParticipant calls create, so renaming one means renaming both.
  void fillCompleteSetup() {
    tree.set("/Settings/AnalysisType", "Transient");
    tree.set("/Settings/EndTimeBased", true);
    tree.set("/Settings/EndTime", 0.5);
    tree.set("/Settings/NumberOfSteps", 50);
    tree.set("/Settings/IterationsOnly", false);
    tree.set("/Settings/IsOptimizedOneWay", false);
    tree.set("/Settings/MaximumIterations", 8);
    tree.set("/Settings/MinimumIterations", 2);
    tree.set("/Settings/Library/ReferenceFrame/Rotor/DisplayName", "Rotor");
    // Gives the walk an instancing to ask about; the test of record places looks for
    // getInstancingInstanceNames with "Blades".
    tree.set("/Settings/Library/Instancing/Blades/InstanceNames", Names{"Blade 1", "Blade 2"});
    addParticipant("Fluid", "BROSK", "wall", "force", "displacement");
    addParticipant("Solid", "TARVEN", "FSIN_1", "FDNS", "INCD");
    const std::string fsi = "/Settings/CouplingInterface/FSI";
    tree.set(fsi + "/DisplayName", "Flap");
    tree.set(fsi + "/SideOneParticipant", "Fluid");
    tree.set(fsi + "/SideOneRegions", Names{"wall"});
    tree.set(fsi + "/SideTwoParticipant", "Solid");
    tree.set(fsi + "/SideTwoRegions", Names{"FSIN_1"});
    tree.set(fsi + "/MappingControl/FaceAlignment", "ProgramControlled");
    tree.set(fsi + "/MappingControl/PoorIntersectionThreshold", 0.5);
    tree.set(fsi + "/MappingControl/StopIfPoorIntersection", true);
    // The transfers run in opposite directions: Force takes "force" of Fluid on side One to "FDNS"
    // of Solid on side Two, and Displacement takes "INCD" back to "displacement".
    addTransfer(fsi + "/DataTransfer/Force", "Two", "force", "FDNS");
    addTransfer(fsi + "/DataTransfer/Displacement", "One", "INCD", "displacement");
  }

  // Writes one participant with one region and two variables. The display name differs from the
  // key ("Fluid solver" against "Fluid"), so an answer that mixes up the two shows.
  void addParticipant(const std::string& name, const std::string& type, const std::string& region,
                      const std::string& output, const std::string& input) {
    const std::string key = "/Settings/CouplingParticipant/" + name;
    tree.set(key + "/DisplayName", name + " solver");
    tree.set(key + "/ParticipantType", type);
    tree.set(key + "/ParticipantAnalysisType", "Transient");
    tree.set(key + "/Region/" + region + "/DisplayName", region);
    tree.set(key + "/Region/" + region + "/Topology", "Surface");
    tree.set(key + "/Region/" + region + "/RegionDiscretizationType", "Mesh Region");
    // Both variables are created below, but the region lists just "input" among its input
    // variables.
    tree.set(key + "/Region/" + region + "/InputVariables", Names{input});
    for (const std::string& variable : {output, input}) {
      tree.set(key + "/Variable/" + variable + "/DisplayName", variable);
      // No TensorType is written beside this; the test of defaults needs it absent for Fluid's
      // "force".
      tree.set(key + "/Variable/" + variable + "/QuantityType", "Force");
      tree.set(key + "/Variable/" + variable + "/Location", "Node");
      tree.set(key + "/Variable/" + variable + "/InitialScalarValue", 0.0);
    }
  }

  // "targetSide" is the side that receives, as "One" or "Two". RampingOption and the unmapped
  // value option are left out, and the test of defaults relies on the latter being absent.
  void addTransfer(const std::string& key, const std::string& targetSide, const std::string& source,
                   const std::string& target) {
    tree.set(key + "/DisplayName", target);
    tree.set(key + "/Suppress", false);
    tree.set(key + "/TargetSide", targetSide);
    tree.set(key + "/SourceVariable", source);
    tree.set(key + "/TargetVariable", target);
    tree.set(key + "/ConvergenceTarget", 0.01);
    tree.set(key + "/RelaxationFactor", 1.0);
    // Makes Force a conservative transfer, which the isConservativeIntensiveMapping case needs.
    // That test changes Displacement to another mapping type for the contrast.
    tree.set(key + "/MappingType", "Conservative");
  }
};

// Fails when a query is exported without a row, when a row has no exported query, or when the two
// disagree on the kinds or order of arguments.
TEST(QueryTable, CoversEveryExportedQueryWithItsArgumentKinds) {
  std::vector<std::string> rows;
  for (const querytable::Query& query : querytable::queries())
    rows.push_back(querytable::signature(query));
  std::vector<std::string> expected = kExportedQueries;
  // Sorting makes the order of the two lists irrelevant but keeps duplicates, so a row entered
  // twice still fails the comparison.
  std::sort(rows.begin(), rows.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(rows, expected);
  EXPECT_EQ(querytable::queries().size(), kExportedQueries.size());
}

TEST(QueryTable, TellsTheTwoRegionDiscretizationsApartByArgumentKinds) {
  using K = querytable::ArgumentKind;
  // The one name has two rows. The checks below compare addresses, so findQuery and resolveQuery
  // must both hand out the table's own row and not a copy.
  ASSERT_EQ(querytable::findQueries("getRegionDiscretization").size(), 2u);
  const querytable::Query* ofRegion =
      querytable::findQuery("getRegionDiscretization", {K::Participant, K::Region});
  const querytable::Query* ofSide =
      querytable::findQuery("getRegionDiscretization", {K::Interface, K::Side});
  ASSERT_NE(ofRegion, nullptr);
  ASSERT_NE(ofSide, nullptr);
  // A second argument that reads as a side picks the interface form.
  EXPECT_EQ(querytable::resolveQuery("getRegionDiscretization", {"FSI", "One"}), ofSide);
  EXPECT_EQ(querytable::resolveQuery("getRegionDiscretization", {"FSI", "2"}), ofSide);
  // "wall" does not read as a side, which leaves the participant and region form.
  EXPECT_EQ(querytable::resolveQuery("getRegionDiscretization", {"Fluid", "wall"}), ofRegion);
  // One argument fits neither form, and with two rows to choose from the result is null.
  EXPECT_EQ(querytable::resolveQuery("getRegionDiscretization", {"Fluid"}), nullptr);
  // Lookup by name is exact; near misses are left to closestQueryNames.
  EXPECT_TRUE(querytable::findQueries("getRegionDiscretisation").empty());
  // A single row is chosen even when its side does not read, so that asking explains why.
  EXPECT_EQ(querytable::resolveQuery("getParticipantName", {"FSI", "one"}),
            querytable::findQueries("getParticipantName").front());
}

TEST(QueryTable, WrongArgumentCountSaysWhatTheQueryTakes) {
  // The row is fetched by name and asked directly, without resolveQuery, so it is ask itself that
  // must refuse the count. The message ends in the row's signature.
  EXPECT_THROW_MESSAGE(
      querytable::ask(*querytable::findQueries("getVariableName").front(), {"FSI"}), ArgumentError,
      "getVariableName takes 3 arguments: getVariableName(interface, transfer, side)");
  // Checks the singular: "1 argument", not "1 arguments".
  EXPECT_THROW_MESSAGE(querytable::ask(*querytable::findQueries("isFMU").front(), {}),
                       ArgumentError, "isFMU takes 1 argument: isFMU(participant)");
}

// Parsing decides only whether the text is a side name or a whole number, not whether such a side
// exists.
TEST(QueryTable, ReadsSidesAsNamesOrNumbers) {
  struct Case {
    const char* text;
    int side;
  };
  // 0, 3 and -1 come back unchanged. LetsUnsupportedSidesReachTheLibrary shows who refuses them
  // later.
  for (const Case& c : {Case{"One", 1}, Case{"Two", 2}, Case{"1", 1}, Case{"2", 2}, Case{"0", 0},
                        Case{"3", 3}, Case{"-1", -1}}) {
    EXPECT_EQ(querytable::parseSide(c.text), c.side) << c.text;
  }
  // Names must match in case, and a number must fill the whole text: "1x" and " 1" fail where a
  // lenient conversion would read 1.
  for (const char* text : {"one", "TWO", "", "1x", " 1", "Three"}) {
    EXPECT_THROW(querytable::parseSide(text), ArgumentError) << text;
  }
}

TEST(QueryTable, ReadsParticipantTypesAsCodesOrNumbers) {
  struct Case {
    const char* text;
    int type;
  };
  // "MECH-SRV" and "9" lead to the same type. A number is taken as it stands, as 42 shows.
  for (const Case& c : {Case{"MECH-SRV", 9}, Case{"DEFAULT", 0}, Case{"CFD-SRV", 10}, Case{"9", 9},
                        Case{"42", 42}}) {
    EXPECT_EQ(querytable::parseParticipantType(c.text), c.type) << c.text;
  }
  // Codes must match in case and with the hyphen. Empty text is an error and does not turn into 0,
  // which is the number of DEFAULT.
  for (const char* text : {"mech-srv", "MECH_SRV", ""}) {
    EXPECT_THROW(querytable::parseParticipantType(text), ArgumentError) << text;
  }
}

// The query takes a type and not a participant's name, so the complete set-up is not filled in.
TEST_F(QueryTableTest, AsksServerTypesByCodeOrNumber) {
  struct Case {
    const char* type;
    bool server;
  };
  // 8 and 10 are servers while 7 and 11 are not, which pins both ends of the server range. The
  // codes take the same path through the parser as the numbers.
  for (const Case& c :
       {Case{"MECH-SRV", true}, Case{"DEFAULT-SRV", true}, Case{"8", true}, Case{"10", true},
        Case{"ZEB", false}, Case{"7", false}, Case{"11", false}}) {
    EXPECT_EQ(ask("isServerParticipant", {c.type}), Answer(c.server)) << c.type;
  }
}

TEST_F(QueryTableTest, LetsUnsupportedSidesReachTheLibrary) {
  fillCompleteSetup();
  // "0" parses as a side, so the refusal comes from inside the query. Its message names
  // getInterfaceSideString, which tells it from an ArgumentError of the parser.
  EXPECT_THROW_MESSAGE(ask("getParticipantName", {"FSI", "0"}), std::runtime_error,
                       "getInterfaceSideString: unsupported side 0");
  EXPECT_THROW_MESSAGE(ask("getRegionNames", {"FSI", "3"}), std::runtime_error,
                       "getInterfaceSideString: unsupported side 3");
  EXPECT_EQ(ask("getParticipantName", {"FSI", "2"}), Answer(std::string("Solid")));
}

// An Enumeration pairs the setting's text with its number, and both must be right for the answers
// to compare equal.
TEST_F(QueryTableTest, NamesEnumerationsBySettingString) {
  fillCompleteSetup();
  const std::string alignment = "/Settings/CouplingInterface/FSI/MappingControl/FaceAlignment";
  struct Case {
    const char* stored;
    Enumeration shown;
  };
  // The numbers are not consecutive: -1, 1 and 10. A stored text that is not known gives
  // "Unrecognized" with 0 rather than an exception.
  for (const Case& c : {Case{"OppositeOrientation", {"OppositeOrientation", -1}},
                        Case{"SameOrientation", {"SameOrientation", 1}},
                        Case{"ProgramControlled", {"ProgramControlled", 10}},
                        Case{"Sideways", {"Unrecognized", 0}}}) {
    // Overwrites the same key in each round, so the cases do not depend on one another.
    tree.set(alignment, c.stored);
    EXPECT_EQ(ask("getFaceAlignment", {"FSI"}), Answer(c.shown)) << c.stored;
  }
  EXPECT_EQ(ask("getRegionDiscretization", {"FSI", "One"}), Answer(Enumeration{"Mesh Region", 0}));
  EXPECT_EQ(ask("getParticipantType", {"Solid"}), Answer(Enumeration{"TARVEN", 2}));
  // The plain form adds the number in brackets; answerText gives the name alone.
  EXPECT_EQ(querytable::plainAnswerText(Enumeration{"MECH-SRV", 9}), "MECH-SRV (9)");
  EXPECT_EQ(querytable::answerText(Enumeration{"MECH-SRV", 9}), "MECH-SRV");
}

TEST_F(QueryTableTest, MarksAnAnswerAsDefaultOnlyWhenItsSettingIsAbsent) {
  fillCompleteSetup();
  const std::string force = "/Settings/CouplingInterface/FSI/DataTransfer/Force";
  // A participant of a type that does not read "UseNewAPIs", for the two API cases below. Its type
  // is the one setting it has.
  tree.set("/Settings/CouplingParticipant/Zeb/ParticipantType", "ZEB");
  // Moves this transfer off "Conservative", so that its answer to isConservativeIntensiveMapping
  // does not come from an absent setting.
  tree.set("/Settings/CouplingInterface/FSI/DataTransfer/Displacement/MappingType",
           "ProfilePreserving");
  // "key" stays empty in the rows that write nothing and expect no particular setting.
  struct Case {
    const char* query;
    querytable::Arguments arguments;
    std::string key;  // written before asking when "written"
    bool written;
    bool isDefault;
  };
  const std::vector<Case> cases = {
      {"getAsciiOutputFormat", {}, "/Settings/OutputControl/AsciiOutput/Format", false, true},
      // Written with the default's own value: set, so no default.
      {"getAsciiOutputFormat", {}, "/Settings/OutputControl/AsciiOutput/Format", true, false},
      {"getTensorType", {"Fluid", "force"}, "", false, true},
      {"getReferenceFrameForInterfaceSide", {"FSI", "Two"}, "", false, true},
      {"getReferenceFrameForInterfaceSide",
       {"FSI", "Two"},
       "/Settings/CouplingInterface/FSI/SideTwoReferenceFrame",
       true,
       false},
      {"isCoupledStabilization", {"FSI", "Force"}, "", false, true},
      {"getUnmappedValueOption", {"FSI", "Force"}, "", false, true},
      {"getHarmonicIndex", {"Fluid", "force"}, "", false, true},
      {"getInstancingNames", {}, "", false, false},  // the fixture defines one
      // Only TARVEN and BROSK read "UseNewAPIs"; the fixture writes it for neither.
      {"isTarvenOrBroskAndUsingOldAPIs", {"Solid"}, "", false, true},
      {"isTarvenOrBroskAndUsingOldAPIs", {"Zeb"}, "", false, false},
      {"isTarvenOrBroskAndUsingNewAPIs", {"Zeb"}, "", false, false},
      // The intensive variant is asked of conservative transfers only.
      {"isConservativeIntensiveMapping", {"FSI", "Force"}, "", false, true},
      {"isConservativeIntensiveMapping", {"FSI", "Displacement"}, "", false, false},
      {"getEndTime", {}, "", false, false},  // no default at all
  };
  // The cases share one tree and a written key stays there. A row that needs a setting absent must
  // therefore stand before the row that writes it, as both pairs do.
  for (const Case& c : cases) {
    if (c.written) {
      // "query" is a char pointer; building a std::string makes this compare the text and not two
      // addresses. A written row of a third query would need its own value here.
      tree.set(c.key,
               c.query == std::string("getAsciiOutputFormat") ? "Orkt" : "GlobalReferenceFrame");
    }
    const querytable::Query& query = row(c.query, c.arguments);
    // Asked after the write above, so that the answer and the check for a default see the same
    // tree.
    const Answer answer = querytable::ask(query, c.arguments);
    EXPECT_EQ(querytable::isDefaultAnswer(query, c.arguments, answer), c.isDefault)
        << c.query << (c.written ? " written" : "");
  }

  // The default's key is filled from the names level by level: a name that looks like a
  // placeholder stays a name.
  const std::string odd = "/Settings/CouplingParticipant/{variable}/Variable/{participant}";
  // Creates the variable "{participant}" under the participant "{variable}", with TensorType still
  // absent.
  tree.set(odd + "/QuantityType", "Force");
  const querytable::Query& tensor = row("getTensorType", {"{variable}", "{participant}"});
  const querytable::Arguments oddNames = {"{variable}", "{participant}"};
  EXPECT_TRUE(querytable::isDefaultAnswer(tensor, oddNames, querytable::ask(tensor, oddNames)));
  // Replacing placeholders one after the other in the finished text would go wrong here: once the
  // participant is filled in as "{variable}", the next replacement would change that name too and
  // end at "{participant}" twice. The TensorType written here would then be missed and the answer
  // still called a default.
  tree.set(odd + "/TensorType", "Scalar");
  EXPECT_FALSE(querytable::isDefaultAnswer(tensor, oddNames, querytable::ask(tensor, oddNames)));

  // An optimized one-way analysis overrides a written ramping option; the None it gives is
  // no default.
  tree.set(force + "/RampingOption", "Linear");
  // Overwrites the false of the fixture, and stays true for the rest of this test.
  tree.set("/Settings/IsOptimizedOneWay", true);
  const querytable::Query& ramping = row("getRampingOption", {"FSI", "Force"});
  const Answer overridden = querytable::ask(ramping, {"FSI", "Force"});
  EXPECT_EQ(overridden, Answer(Enumeration{"None", 0}));
  // The answer None alone does not make a default: RampingOption is in the tree, so the check must
  // say no.
  EXPECT_FALSE(querytable::isDefaultAnswer(ramping, {"FSI", "Force"}, overridden));

  // A transient ULMO participant turns mesh import off whatever the default says.
  tree.set("/Settings/CouplingParticipant/Solid/ParticipantType", "ULMO");
  const querytable::Query& meshImport = row("isMeshImportOnInitialization", {});
  const Answer off = querytable::ask(meshImport, {});
  EXPECT_EQ(off, Answer(false));
  // This test writes no mesh import setting, so an absent key is not enough to call an answer a
  // default.
  EXPECT_FALSE(querytable::isDefaultAnswer(meshImport, {}, off));
}

TEST(QueryTable, SuggestsTheClosestNames) {
  // The three inputs cover a missing letter, wrong case and a replaced letter.
  EXPECT_EQ(querytable::closestQueryNames("getParticipantTyp").front(), "getParticipantType");
  EXPECT_EQ(querytable::closestQueryNames("ISFMU").front(), "isFMU");
  EXPECT_EQ(querytable::closestQueryNames("getRegionDiscretisation").front(),
            "getRegionDiscretization");
  const auto names = querytable::closestQueryNames("getRegionDiscretisation", 5);
  // Two rows carry this name, yet it may take just one of the five places.
  EXPECT_EQ(std::count(names.begin(), names.end(), "getRegionDiscretization"), 1);
  EXPECT_EQ(names.size(), 5u);
}

TEST(QueryTable, WritesAnswersForReaders) {
  // Names are quoted and escaped, so that spaces and quotes inside a name stay distinct from the
  // list's own punctuation.
  EXPECT_EQ(querytable::answerText(Answer(Names{"a b", "c\"d"})), "[\"a b\", \"c\\\"d\"]");
  EXPECT_EQ(querytable::answerText(Answer(Names{})), "[]");
  EXPECT_EQ(querytable::answerText(Answer(0.1)), "0.1");
  // The decimal part is kept, so a real number does not read as an integer; 0.1 is written without
  // the digits of its binary rounding.
  EXPECT_EQ(querytable::answerText(Answer(1.0)), "1.0");
  EXPECT_EQ(querytable::answerText(Answer(-2e300)), "-2e+300");
  // The largest 32-bit unsigned value; passed through a signed int it would come out as -1.
  EXPECT_EQ(querytable::answerText(Answer(4294967295u)), "4294967295");
  EXPECT_EQ(querytable::answerText(Answer(std::string())), "\"\"");
  // The plain form puts one name on a line, without quotes and without a line end after the last.
  EXPECT_EQ(querytable::plainAnswerText(Answer(Names{"a", "b"})), "a\nb");
  EXPECT_EQ(querytable::plainAnswerText(Answer(std::string("x y"))), "x y");
}

TEST_F(QueryTableTest, WalkRunsEveryQueryOfTheTable) {
  fillCompleteSetup();
  // Holds row addresses, so a query asked for many entities counts once and the final size is the
  // number of different rows reached.
  std::set<const querytable::Query*> asked;
  querytable::walkSetup([&](const querytable::Record& record) {
    asked.insert(record.query);
    // The streamed text is evaluated only when the expectation fails, that is when there is an
    // error to dereference.
    EXPECT_FALSE(record.error) << record.query->name << ": " << record.error->message;
  });
  EXPECT_EQ(asked.size(), querytable::queries().size());
}

TEST_F(QueryTableTest, WalkRecordsAFailureAndGoesOn) {
  fillCompleteSetup();
  // Breaks one query of one variable; the isExtensive answer for the same variable must survive.
  tree.remove("/Settings/CouplingParticipant/Fluid/Variable/force/QuantityType");
  // A transfer without "Suppress" fails the listing of its interface's transfers.
  tree.set("/Settings/CouplingInterface/FSI/DataTransfer/Broken/DisplayName", "Broken");
  // Walks the tree on construction, so it has to stand after the edits above.
  const querytable::SetupRecords setup;

  const querytable::Record* quantity = setup.find("getQuantityType", {"Fluid", "force"});
  ASSERT_NE(quantity, nullptr);
  ASSERT_TRUE(quantity->error);
  EXPECT_EQ(quantity->error->type, "std::runtime_error");
  EXPECT_EQ(quantity->error->message, "getQuantityType: quantity type missing.");
  EXPECT_NE(setup.answer<bool>("isExtensive", {"Fluid", "force"}), nullptr);

  const querytable::Record* transfers = setup.find("getTransferNames", {"FSI"});
  ASSERT_NE(transfers, nullptr);
  ASSERT_TRUE(transfers->error);
  EXPECT_EQ(transfers->error->type, "Database::NotFound");
  // The recorded message must fit on one line.
  EXPECT_EQ(transfers->error->message.find('\n'), std::string::npos);
  // Force itself is intact, but without the listing the walk has no transfer names to go through,
  // so nothing is recorded for it.
  EXPECT_EQ(setup.find("getMappingType", {"FSI", "Force"}), nullptr);
  // The walk still reaches the queries after the failed listing's place.
  EXPECT_NE(setup.find("getStopIfPoorIntersection", {"FSI"}), nullptr);
}

TEST_F(QueryTableTest, WalkPlacesEachRecordInItsEntity) {
  fillCompleteSetup();
  const querytable::SetupRecords setup;
  using querytable::EntityKind;
  using querytable::ScopeEntry;

  const querytable::Record* variable = setup.find("getVariableName", {"FSI", "Force", "One"});
  ASSERT_NE(variable, nullptr);
  EXPECT_EQ(variable->section, querytable::Section::Interfaces);
  EXPECT_EQ(variable->scope, (std::vector<ScopeEntry>{{EntityKind::Interface, "FSI"},
                                                      {EntityKind::Transfer, "Force"}}));
  // The first two arguments, "FSI" and "Force", are already told by the scope; the side "One" is
  // not part of it and remains.
  EXPECT_EQ(variable->scopedArguments, 2u);

  const querytable::Record* server = setup.find("isServerParticipant", {"BROSK"});
  ASSERT_NE(server, nullptr);
  EXPECT_EQ(server->scope, (std::vector<ScopeEntry>{{EntityKind::Participant, "Fluid"}}));
  // The argument is Fluid's type, not its name. The record belongs to Fluid, yet the scope stands
  // for none of its arguments.
  EXPECT_EQ(server->scopedArguments, 0u);

  const querytable::Record* alignment = setup.find("getFaceAlignment", {"FSI"});
  ASSERT_NE(alignment, nullptr);
  // The innermost scope entry need not come from an argument: MappingControl adds a level while
  // "FSI" is the one argument covered.
  EXPECT_EQ(alignment->scope.back().kind, EntityKind::MappingControl);
  EXPECT_EQ(alignment->scopedArguments, 1u);

  const querytable::Record* side = setup.find("getParticipantName", {"FSI", "Two"});
  ASSERT_NE(side, nullptr);
  // Here the side counts as scope, unlike in getVariableName above, where it stays an argument.
  EXPECT_EQ(side->scopedArguments, 2u);
  EXPECT_EQ(*setup.answer<std::string>("getParticipantName", {"FSI", "Two"}), "Solid");

  EXPECT_NE(setup.find("getInstancingInstanceNames", {"Blades"}), nullptr);
  // The walk does not ask for side 0, though the parser would accept it.
  EXPECT_EQ(setup.find("getVariableName", {"FSI", "Force", "0"}), nullptr);
}

TEST_F(QueryTableTest, ListsVariableDirectoriesOnly) {
  fillCompleteSetup();
  tree.set("/Settings/CouplingParticipant/Fluid/Variable/Comment", "not a variable");
  // "Comment" is a plain value and is left out. The names come back sorted, although the fixture
  // writes "force" first.
  EXPECT_EQ(querytable::participantVariableNames("Fluid"), (Names{"displacement", "force"}));
  tree.remove("/Settings/CouplingParticipant/Solid/Variable");
  // A participant without the directory has no variables; that is not an error.
  EXPECT_TRUE(querytable::participantVariableNames("Solid").empty());
  tree.remove("/Settings/CouplingParticipant/Fluid/Variable");
  // The directory is removed first because the same key now has to hold a value.
  tree.set("/Settings/CouplingParticipant/Fluid/Variable", 3);
  EXPECT_TRUE(querytable::participantVariableNames("Fluid").empty());
}

// A participant, or its "Variable", reached through a link lists what the link leads to; a
// link to a value lists nothing.
TEST_F(QueryTableTest, ListsVariablesThroughLinks) {
  fillCompleteSetup();
  // An empty directory is enough to count as a variable.
  tree.mkdir("/Settings/Shared/Variables/pressure");
  // Frees the key that the link is about to take.
  tree.remove("/Settings/CouplingParticipant/Solid/Variable");
  tree.link("/Settings/CouplingParticipant/Solid/Variable", "/Settings/Shared/Variables");
  EXPECT_EQ(querytable::participantVariableNames("Solid"), (Names{"pressure"}));
  // Here the link stands one level higher, at the participant, and the listing must pass through
  // it to reach "Variable".
  tree.link("/Settings/CouplingParticipant/Copy", "/Settings/CouplingParticipant/Fluid");
  EXPECT_EQ(querytable::participantVariableNames("Copy"), (Names{"displacement", "force"}));
  tree.set("/Settings/Shared/Count", 3);
  tree.remove("/Settings/CouplingParticipant/Solid/Variable");
  tree.link("/Settings/CouplingParticipant/Solid/Variable", "/Settings/Shared/Count");
  EXPECT_TRUE(querytable::participantVariableNames("Solid").empty());
}

}  // namespace
}  // namespace cosim::testing
