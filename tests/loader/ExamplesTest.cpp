/*
 * Runs the library's queries over the example settings files and checks the answers. Each test
 * first loads a file into the settings tree, which the queries then read without being handed it.
 * QueryWalk takes the names of participants, interfaces and transfers from that tree, feeds them
 * back into further queries and gathers the errors as text. A good example must give an empty
 * list, while the broken one must give certain exact entries. Another test writes a loaded tree
 * out, loads the text again and compares snapshots.
 */
#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "TreeSnapshot.h"
#include "cosim/CosimulationSettings.h"
#include "support/SettingsTest.h"
#include "support/TestNames.h"
#include "vorn/SettingsFile.h"

namespace {

using cosim::testing::firstLine;
using cosim::testing::snapshotTree;
using vorn::InterfaceSide;

// The files that must pass the whole walk without one failure. broken.json is absent here on
// purpose and joins only the round trip below.
const char* const kGoodExamples[] = {"conjugate-heat-transfer.json", "fluid-structure.json",
                                     "server-coupling.json"};

// VORN_EXAMPLES_DIR has to expand to a string literal, since it is joined to "/" by literal
// concatenation before the name is added.
std::string examplePath(const std::string& name) { return VORN_EXAMPLES_DIR "/" + name; }

// An absent path gives an empty list, not an error, so a participant without a Variable directory
// simply has no variables to walk.
std::vector<std::string> childNames(const std::string& path) {
  std::vector<std::string> names;
  if (!Database().exists(path)) return names;
  for (const auto& entry : Database(path).getEntries()) names.push_back(entry.first);
  return names;
}

// Every query of the library on every participant, region, variable, interface, side and
// transfer of the loaded set-up; each failure as "query(arguments): first line of the error".
class QueryWalk {
 public:
  // Failures pile up in the object, so a second run on the same one would return the first run's
  // entries again; the tests make a new QueryWalk for each walk. The loops over participant and
  // interface names stand outside ask, so an error from those two calls ends the walk instead of
  // becoming an entry.
  std::vector<std::string> run() {
    ask("analysis", [] {
      cosim::getAnalysisType();
      cosim::isSteady();
      cosim::isTransient();
      cosim::isEndTimeBased();
      // A steady run asks neither.
      if (!cosim::isSteady()) {
        cosim::getEndTime();
        cosim::getNumberOfSteps();
      }
      cosim::isIterationsOnly();
      cosim::isOptimizedOneWay();
    });
    ask("allServerTransfers()", [] { cosim::allServerTransfers(); });
    // Asked alone, not in a group, because the label becomes part of the text that the broken.json
    // test matches exactly.
    ask("getMaximumIterations()", [] { cosim::getMaximumIterations(); });
    ask("getMinimumIterations()", [] { cosim::getMinimumIterations(); });
    ask("output", [] {
      cosim::getResultsOption();
      cosim::getAsciiOutputOption();
      cosim::getAsciiOutputFormat();
      cosim::isMeshImportOnInitialization();
    });
    ask("library", [] {
      for (const std::string& name : cosim::getInstancingNames()) {
        cosim::getInstancingInstanceNames(name);
      }
      cosim::getReferenceFrameNames();
    });
    for (const std::string& participant : cosim::getParticipantNames())
      walkParticipant(participant);
    for (const std::string& interface : cosim::getInterfaceNames()) walkInterface(interface);
    return _failures;
  }

 private:
  // Turns an error into one entry and lets the walk go on. The first throw ends its group: if
  // getEndTime fails, the rest of "analysis" is not asked and one entry stands for all of it. Only
  // the first line of the message is kept, since a stack trace, which differs between platforms,
  // may follow it.
  void ask(const std::string& what, const std::function<void()>& query) {
    try {
      query();
    } catch (const std::exception& error) {
      _failures.push_back(what + ": " + firstLine(error.what()));
    }
  }

  void walkParticipant(const std::string& p) {
    ask("participant " + p, [&] {
      cosim::getParticipantDisplayName(p);
      cosim::isServerParticipant(cosim::getParticipantType(p));
      cosim::getParticipantAnalysisType(p);
      cosim::isFMU(p);
      cosim::isTarvenOrBroskAndUsingNewAPIs(p);
      cosim::isTarvenOrBroskAndUsingOldAPIs(p);
    });
    for (const std::string& r : cosim::getParticipantRegionNames(p)) {
      ask("region " + p + "/" + r, [&] {
        cosim::getRegionDisplayName(p, r);
        cosim::getRegionTopology(p, r);
        cosim::getRegionDiscretization(p, r);
        cosim::getInputVariableNames(p, r);
      });
    }
    // Variable names are read straight from the tree, so variables that no region or transfer
    // refers to are walked too.
    for (const std::string& v : childNames("/Settings/CouplingParticipant/" + p + "/Variable")) {
      ask("variable " + p + "/" + v, [&] {
        cosim::getVariableDisplayName(p, v);
        cosim::getQuantityType(p, v);
        cosim::getLocation(p, v);
        cosim::isVariableOnNodes(p, v);
        cosim::isVariableOnElements(p, v);
        cosim::getTensorType(p, v);
        cosim::getDataType(p, v);
        cosim::isExtensive(p, v);
        cosim::getHarmonicIndex(p, v);
        cosim::getInitialScalarValue(p, v);
      });
    }
  }

  void walkInterface(const std::string& i) {
    ask("getInterfaceDisplayName(" + i + ")", [&] { cosim::getInterfaceDisplayName(i); });
    ask("isServerInterface(" + i + ")", [&] { cosim::isServerInterface(i); });
    ask("getFaceAlignment(" + i + ")", [&] { cosim::getFaceAlignment(i); });
    ask("getPoorIntersectionThreshold(" + i + ")", [&] { cosim::getPoorIntersectionThreshold(i); });
    ask("getStopIfPoorIntersection(" + i + ")", [&] { cosim::getStopIfPoorIntersection(i); });
    ask("hasFollowerForce(" + i + ")", [&] { cosim::hasFollowerForce(i); });
    for (const InterfaceSide side : {InterfaceSide::One, InterfaceSide::Two}) {
      ask("side " + i + "/" + std::to_string(static_cast<int>(side)), [&] {
        cosim::getParticipantName(i, side);
        cosim::getRegionNames(i, side);
        cosim::getTopology(i, side);
        cosim::getRegionDiscretization(i, side);
        cosim::getReferenceFrameForInterfaceSide(i, side);
        cosim::getInstancingForInterfaceSide(i, side);
      });
    }
    // Filled inside ask: when getTransferNames throws, the list stays empty, the failure is
    // recorded once and the loop below is skipped.
    std::vector<std::string> transfers;
    ask("getTransferNames(" + i + ")", [&] { transfers = cosim::getTransferNames(i); });
    for (const std::string& t : transfers) {
      const std::string where = "(" + i + ", " + t + ")";
      ask("transfer" + where, [&] {
        cosim::getTransferDisplayName(i, t);
        cosim::getVariableName(i, t, cosim::getTargetSide(i, t));
        cosim::getVariableName(i, t, cosim::getSourceSide(i, t));
        cosim::isTransferExpression(i, t);
        cosim::isDisplacementTransfer(i, t);
        cosim::isFollowerForce(i, t);
        cosim::getConvergenceTarget(i, t);
        cosim::getRampingOption(i, t);
        cosim::getRelaxationFactor(i, t);
        cosim::isCoupledStabilization(i, t);
        cosim::getMappingType(i, t);
        cosim::getUnmappedValueOption(i, t);
        cosim::isConservativeIntensiveMapping(i, t);
      });
      // Kept out of the group above so that a bad stabilization option is reported under its own
      // name and does not hide the other transfer queries.
      ask("getStabilizationOption" + where, [&] { cosim::getStabilizationOption(i, t); });
      ask("isQuasiNewton" + where, [&] { cosim::isQuasiNewton(i, t); });
    }
  }

  std::vector<std::string> _failures;
};

class Examples : public cosim::testing::SettingsTest,
                 public ::testing::WithParamInterface<const char*> {};

TEST_P(Examples, LoadsAndAnswersEveryQuery) {
  vorn::loadSettingsFile(examplePath(GetParam()));
  // Comparing with an empty vector, rather than testing for emptiness, makes a mismatch print the
  // failures themselves.
  EXPECT_EQ(QueryWalk().run(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Good, Examples, ::testing::ValuesIn(kGoodExamples),
                         cosim::testing::NameFromPrint());

// A suite of its own, because an instantiation applies to every TEST_P of its suite: adding
// broken.json to Examples would run the query walk on it too.
class ExampleRoundTrip : public cosim::testing::SettingsTest,
                         public ::testing::WithParamInterface<const char*> {};

TEST_P(ExampleRoundTrip, WrittenTextLoadsToTheSameTree) {
  vorn::loadSettingsFile(examplePath(GetParam()));
  const auto loaded = snapshotTree();
  // Guards against a hollow pass, in which two nearly empty trees compare equal.
  ASSERT_GT(loaded.size(), 50u);
  std::ostringstream out;
  vorn::writeSettings(out);
  vorn::loadSettings(out.str(), "written.json");
  EXPECT_EQ(snapshotTree(), loaded);
}

// broken.json belongs here because its mistakes lie in values and references, which still load and
// must be written back as they are.
INSTANTIATE_TEST_SUITE_P(Every, ExampleRoundTrip,
                         ::testing::Values("conjugate-heat-transfer.json", "fluid-structure.json",
                                           "server-coupling.json", "broken.json"),
                         cosim::testing::NameFromPrint());

class ExampleSetups : public cosim::testing::SettingsTest {};

// Each example shows what its name promises.
TEST_F(ExampleSetups, ShowWhatTheyAreNamedFor) {
  // The checks below a load speak of that file alone, so they must stay between it and the next
  // load.
  vorn::loadSettingsFile(examplePath("conjugate-heat-transfer.json"));
  EXPECT_TRUE(cosim::isSteady());
  EXPECT_EQ(cosim::getParticipantNames().size(), 2u);

  vorn::loadSettingsFile(examplePath("fluid-structure.json"));
  EXPECT_TRUE(cosim::isTransient());
  EXPECT_TRUE(cosim::isEndTimeBased());
  EXPECT_TRUE(cosim::hasFollowerForce("Interface-1"));
  EXPECT_TRUE(cosim::isDisplacementTransfer("Interface-1", "Displacement"));
  EXPECT_TRUE(cosim::isQuasiNewton("Interface-1", "Force"));
  EXPECT_EQ(cosim::getRampingOption("Interface-1", "Force"), cosim::RampingOption::Linear);

  vorn::loadSettingsFile(examplePath("server-coupling.json"));
  EXPECT_TRUE(cosim::allServerTransfers());
  EXPECT_EQ(cosim::getMaximumIterations(), 0u);
}

// The mistakes planted in broken.json, as examples/README.md lists them.
TEST_F(ExampleSetups, BrokenExampleHoldsEachPlantedMistake) {
  vorn::loadSettingsFile(examplePath("broken.json"));
  const std::vector<std::string> failures = QueryWalk().run();
  // Matches a whole entry, so the label given to ask and the first line of the error must both
  // agree to the letter.
  const auto failed = [&](const std::string& text) {
    return std::find(failures.begin(), failures.end(), text) != failures.end();
  };
  // The accepted spelling has a hyphen, "Quasi-Newton"; without it the value is stored as any
  // string is and fails only when the query interprets it.
  EXPECT_TRUE(
      failed("getStabilizationOption(Interface-1, Force): "
             "getStabilizationOption: unsupported option QuasiNewton"))
      << ::testing::PrintToString(failures);
  EXPECT_TRUE(
      failed("getPoorIntersectionThreshold(Interface-1): Exception: NotFound: find: "
             "PoorIntersectionThreshold at /Settings/CouplingInterface/Interface-1/"
             "MappingControl"))
      << ::testing::PrintToString(failures);
  // The value is present but stored as a string, so the error is WrongType and not NotFound.
  EXPECT_TRUE(
      failed("getMaximumIterations(): Exception: WrongType: find<int>: "
             "MaximumIterations, found: string at /Settings"))
      << ::testing::PrintToString(failures);

  // The cross-references that no query checks.
  const auto declared = [](const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
  };
  // Each check below reads a name through one query and looks for it among the declared ones. The
  // query returns the name as written, so the walk reports nothing for it.
  EXPECT_FALSE(declared(cosim::getParticipantNames(),
                        cosim::getParticipantName("Interface-2", InterfaceSide::Two)));
  // The second region of the side is the undeclared one; at() throws if the list is shorter, which
  // fails the test instead of reading past the end.
  EXPECT_FALSE(declared(cosim::getParticipantRegionNames("Fluid"),
                        cosim::getRegionNames("Interface-1", InterfaceSide::One).at(1)));
  EXPECT_FALSE(declared(childNames("/Settings/CouplingParticipant/Fluid/Variable"),
                        cosim::getVariableName("Interface-1", "Displacement", InterfaceSide::One)));
  EXPECT_FALSE(declared(cosim::getReferenceFrameNames(), cosim::getReferenceFrameForInterfaceSide(
                                                             "Interface-1", InterfaceSide::Two)));
  // Here the second input variable of the region is the one missing from the participant's own
  // variables.
  EXPECT_FALSE(declared(childNames("/Settings/CouplingParticipant/Structure/Variable"),
                        cosim::getInputVariableNames("Structure", "FSIN_1").at(1)));
}

}  // namespace
