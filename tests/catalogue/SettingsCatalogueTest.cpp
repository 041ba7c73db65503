// The settings catalogue: concrete paths matched to its keys, misspelt names matched to the
// names they resemble, and the unknown items of a tree.

#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "cosim/SettingsCatalogue.h"
#include "cosim/TransferStabilization.h"
#include "support/SettingsTest.h"
#include "support/TestNames.h"

namespace {

using cosim::settings::SettingKey;
using cosim::testing::SettingsTest;

// Must stay above the tables that build their paths from it: objects of one source file are
// initialized from top to bottom.
const std::string kTransfer = "/Settings/CouplingInterface/FSI/DataTransfer/Force";

struct PathCase {
  std::string path;
  std::string pattern;  // empty: no key fits
};

void PrintTo(const PathCase& place, std::ostream* out) { *out << place.path; }

// A placeholder may fill part of a level: "Side{Side}Regions" takes "SideTwoRegions" but not
// "SideThreeRegions", so its names are a fixed set, unlike those of {interface}. A level may also
// hold a blank, as "Harmonic Index" does, and a path without its leading slash fits no key.
const PathCase kPaths[] = {
    {"/Settings/EndTime", "/Settings/EndTime"},
    {"/Settings/CouplingInterface/FSI/SideTwoRegions",
     "/Settings/CouplingInterface/{interface}/Side{Side}Regions"},
    {"/Settings/CouplingInterface/FSI/SideThreeRegions", ""},
    {kTransfer + "/Stabilization/Option",
     "/Settings/CouplingInterface/{interface}/DataTransfer/{transfer}/Stabilization/Option"},
    {"/Settings/CouplingParticipant/P/Variable/V/Attribute/Harmonic Index/IntegerValue",
     "/Settings/CouplingParticipant/{participant}/Variable/{variable}/Attribute/Harmonic "
     "Index/IntegerValue"},
    {"/Settings/CouplingParticipant/P/DisplayName",
     "/Settings/CouplingParticipant/{participant}/DisplayName"},
    // A placeholder stands for one name: neither none nor two.
    {"/Settings/CouplingParticipant//DisplayName", ""},
    {"/Settings/CouplingParticipant/P/Q/DisplayName", ""},
    {"/Settings/Library/ReferenceFrame/F/DisplayName", ""},
    {"Settings/EndTime", ""},
};

class KeyLookup : public ::testing::TestWithParam<PathCase> {};

// The key is compared by its pattern, which shows that the right entry was found and not merely
// some entry.
TEST_P(KeyLookup, FindsTheKeyWhosePlaceThePathFits) {
  const SettingKey* key = cosim::settings::findSettingKey(GetParam().path);
  if (GetParam().pattern.empty()) {
    // The message is evaluated only when the check fails, and then the key is not null, so it can
    // be dereferenced.
    EXPECT_EQ(key, nullptr) << key->pattern;
  } else {
    // Ends the test on a null key, before the next line reads its pattern.
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->pattern, GetParam().pattern);
  }
}

INSTANTIATE_TEST_SUITE_P(SettingsCatalogue, KeyLookup, ::testing::ValuesIn(kPaths),
                         [](const ::testing::TestParamInfo<PathCase>& param) {
                           // Two paths may differ only in punctuation: the row number too.
                           return std::to_string(param.index) + "_" +
                                  cosim::testing::testNameOf(param.param.path);
                         });

// The suggestion is the name of one level and not a whole path; no value means that nothing is to
// be suggested.
struct SpellingCase {
  std::string path;
  std::optional<std::string> closest;
};

void PrintTo(const SpellingCase& spelling, std::ostream* out) { *out << spelling.path; }

// The misspelt level may be the last or the first: "/Setings" is answered with "Settings". The
// place counts as much as the spelling: "EndTime" is known directly under "/Settings" but gets no
// suggestion inside a transfer. "Opt" lies three letters short of "Option", too far for a name of
// its length.
const SpellingCase kSpellings[] = {
    {kTransfer + "/RampingOptoin", "RampingOption"},
    {kTransfer + "/rampingoption", "RampingOption"},
    {kTransfer + "/Ramping_Option", "RampingOption"},
    {kTransfer + "/Stabilization/Optoin", "Option"},
    {"/Settings/CouplingInterface/FSI/SideOneRegion", "SideOneRegions"},
    {"/Settings/CouplingParticipant/P/Region/R/display name", "DisplayName"},
    {"/Settings/EndTim", "EndTime"},
    {"/Settings/OutputControl/Results/option", "Option"},
    {"/Settings/CouplingInterface/FSI/MappingControl/FaceAlignement", "FaceAlignment"},
    {"/Settings/CouplingParticipant/P/Variable/V/Initial Scalar Value", "InitialScalarValue"},
    {"/Settings/CouplingParticipant/P/UseNewAPI", "UseNewAPIs"},
    {"/Settings/Library/Instancing/B/InstanceName", "InstanceNames"},
    {"/Setings", "Settings"},
    // Names that resemble nothing known at their place.
    {kTransfer + "/Expression", std::nullopt},
    {kTransfer + "/EndTime", std::nullopt},
    {"/Settings/Foo", std::nullopt},
    {"/Settings/Library/ReferenceFrame/F/Origin", std::nullopt},
    // Short names must match but for case and punctuation.
    {kTransfer + "/Opt", std::nullopt},
};

class Spelling : public ::testing::TestWithParam<SpellingCase> {};

// Optionals are compared, so a suggestion where none is due fails just as a missing one does.
TEST_P(Spelling, SuggestsTheKnownNameItResembles) {
  EXPECT_EQ(cosim::settings::closestKnownName(GetParam().path), GetParam().closest);
}

INSTANTIATE_TEST_SUITE_P(SettingsCatalogue, Spelling, ::testing::ValuesIn(kSpellings),
                         [](const ::testing::TestParamInfo<SpellingCase>& param) {
                           // Test names have to be unique within a suite, and rows such as
                           // "RampingOption" written with and without an underscore may come out
                           // alike; the row number keeps them apart.
                           return std::to_string(param.index) + "_" +
                                  cosim::testing::testNameOf(param.param.path);
                         });

// The accepted strings are compared with the table entry by entry, so their order counts too. The
// sizes are asserted first because the loop indexes both with one counter.
TEST(SettingsCatalogue, TakesAcceptedStringsFromTheEnumerationTables) {
  const SettingKey* key = cosim::settings::findSettingKey(kTransfer + "/Stabilization/Option");
  ASSERT_NE(key, nullptr);
  ASSERT_EQ(key->accepted.size(), cosim::kStabilizationOptionSettings.size());
  for (std::size_t i = 0; i < key->accepted.size(); ++i) {
    EXPECT_EQ(key->accepted[i], cosim::kStabilizationOptionSettings[i].text);
  }
  const SettingKey* ascii =
      cosim::settings::findSettingKey("/Settings/OutputControl/AsciiOutput/Option");
  ASSERT_NE(ascii, nullptr);
  EXPECT_EQ(ascii->accepted, (std::vector<std::string_view>{"Off", "EveryStep", "EveryIteration"}));
}

// Checks rules that tie the fields of a catalogue entry together, so an entry added with one field
// forgotten fails here under its own pattern.
TEST(SettingsCatalogue, DescribesEachKeyOnce) {
  for (const SettingKey& key : cosim::settings::settingKeys()) {
    SCOPED_TRACE(std::string(key.pattern));
    EXPECT_FALSE(key.description.empty());
    EXPECT_FALSE(key.queries.empty());
    // A default means nothing for a key whose absence is an error.
    if (key.required) {
      EXPECT_TRUE(key.defaultValue.empty());
    }
    // A string that reads as something else says what it reads as.
    EXPECT_EQ(key.othersAccepted, !key.otherStrings.empty());
    if (key.sensible) {
      // A sensible range has to suit the key's kind. An Int or Double key needs a least or a
      // greatest value, and a StringList key a fewest number of items above zero; a key of another
      // kind may have neither. The text for values outside the range is needed in each case.
      const bool number = key.kind == cosim::settings::ValueKind::Int ||
                          key.kind == cosim::settings::ValueKind::Double;
      EXPECT_EQ(key.sensible->least || key.sensible->greatest, number);
      EXPECT_EQ(key.sensible->fewestItems > 0, key.kind == cosim::settings::ValueKind::StringList);
      EXPECT_FALSE(key.sensible->otherwise.empty());
    }
    // The inner loop meets the key itself too, so a count of 1 means that no other entry has its
    // pattern.
    int places = 0;
    for (const SettingKey& other : cosim::settings::settingKeys()) {
      if (other.pattern == key.pattern) ++places;
    }
    EXPECT_EQ(places, 1);
  }
}

// Each set-up is a list of settings; each key is read there or not.
struct ReadCase {
  // Serves as the test's name, so it has to be unique and made of letters and digits.
  std::string name;
  std::vector<std::pair<std::string, std::string>> settings;  // key, "bool:..." or a string
  std::string path;
  bool read;
};

void PrintTo(const ReadCase& read, std::ostream* out) { *out << read.name; }

// A second transfer of the same interface, for the row that suppresses one and asks about the
// other.
const std::string kOtherTransfer = "/Settings/CouplingInterface/FSI/DataTransfer/Heat";

// What a row does not list is absent from the tree, so "StepsWithoutAnalysisType" shows the answer
// for a missing setting. A row's settings are stored in the order written; "TypeThroughALink"
// stores "Transient" first and then the link to it, and the end time counts as read because the
// test follows the link.
const ReadCase kReads[] = {
    {"EndTimeOfATransientAnalysis",
     {{"/Settings/AnalysisType", "Transient"}},
     "/Settings/EndTime",
     true},
    {"EndTimeOfASteadyAnalysis",
     {{"/Settings/AnalysisType", "Steady"}},
     "/Settings/EndTime",
     false},
    // An analysis type that is not accepted makes no analysis transient.
    {"StepsOfAnUnknownAnalysisType",
     {{"/Settings/AnalysisType", "transient"}},
     "/Settings/NumberOfSteps",
     false},
    {"StepsWithoutAnalysisType", {}, "/Settings/NumberOfSteps", false},
    {"TypeThroughALink",
     {{"/Settings/Shared", "Transient"}, {"/Settings/AnalysisType", "link:/Settings/Shared"}},
     "/Settings/EndTime",
     true},
    {"TransferNotSuppressed",
     {{kTransfer + "/Suppress", "bool:false"}},
     kTransfer + "/MappingType",
     true},
    {"TransferSuppressed",
     {{kTransfer + "/Suppress", "bool:true"}},
     kTransfer + "/MappingType",
     false},
    // The test reads the key's own transfer, not another one of the interface.
    {"OtherTransferSuppressed",
     {{kOtherTransfer + "/Suppress", "bool:true"}, {kTransfer + "/Suppress", "bool:false"}},
     kTransfer + "/DisplayName",
     true},
    {"SourceOfAnExpression",
     {{kTransfer + "/Option", "UsingExpression"}},
     kTransfer + "/SourceVariable",
     false},
    {"SourceOfAnotherOption",
     {{kTransfer + "/Option", "Other"}},
     kTransfer + "/SourceVariable",
     true},
    {"RelaxationOneWay",
     {{"/Settings/IsOptimizedOneWay", "bool:true"}},
     kTransfer + "/RelaxationFactor",
     false},
    {"RelaxationTwoWay",
     {{"/Settings/IsOptimizedOneWay", "bool:false"}},
     kTransfer + "/RelaxationFactor",
     true},
    // Conditions that no setting decides leave it to the queries.
    {"IterationLimit", {}, "/Settings/MaximumIterations", true},
    {"UnknownPath", {}, "/Settings/Solver/Tolerance", true},
};

// The fixture already brings GoogleTest's Test base, so the parameter comes from
// WithParamInterface; TestWithParam would add a second Test base.
class ReadHere : public SettingsTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(ReadHere, FollowsTheTestsOfTheKeysCondition) {
  for (const auto& [key, value] : GetParam().settings) {
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // value begins with the prefix.
    if (value.rfind("bool:", 0) == 0) {
      // Text other than "true" after the prefix is stored as false.
      tree.set(key, value == "bool:true");
    } else if (value.rfind("link:", 0) == 0) {
      // Drops the five characters of "link:" and leaves the target's path.
      tree.link(key, value.substr(5));
    } else {
      tree.set(key, value);
    }
  }
  EXPECT_EQ(cosim::settings::isReadHere(GetParam().path), GetParam().read);
}

INSTANTIATE_TEST_SUITE_P(SettingsCatalogue, ReadHere, ::testing::ValuesIn(kReads),
                         [](const ::testing::TestParamInfo<ReadCase>& param) {
                           return param.param.name;
                         });

class UnknownKeys : public SettingsTest {};

// The known settings "EndTime" and "MappingType" are stored as well, to show that they are not
// reported.
TEST_F(UnknownKeys, NamesEachUnreadItemOnceWithItsSuggestion) {
  tree.set("/Settings/EndTime", 1.0);
  tree.set("/Settings/EndTim", 1.0);
  tree.set(kTransfer + "/RampingOptoin", "Linear");
  tree.set(kTransfer + "/Expression", "2*x");
  tree.set(kTransfer + "/MappingType", "Conservative");
  // Inside an unknown directory only the directory is named; a known key is not entered.
  tree.set("/Settings/Solver/Tolerance", 1e-6);
  // A second item in the unknown directory: "/Settings/Solver" must still be reported once and not
  // once for each item.
  tree.set("/Settings/Solver/Order", 2);
  // "DisplacementType" is a key itself, so "Kind" below it is not looked at and does not appear in
  // the result.
  tree.set(kTransfer + "/DisplacementType/Kind", "Incremental");
  tree.set("/Settings/Library/ReferenceFrame/Rotor/Origin", std::vector<double>{0, 0, 0});
  tree.set("/Other", true);

  std::vector<std::string> found;
  // A missing suggestion is written as "-", so a row shows the difference between no suggestion
  // and a wrong one.
  for (const cosim::settings::UnknownKey& key : cosim::settings::findUnknownKeys()) {
    found.push_back(key.path + " -> " + key.suggestion.value_or("-"));
  }
  // The order is part of the check: the paths come sorted, "/Other" before "/Settings", whatever
  // order they were stored in.
  EXPECT_EQ(found, (std::vector<std::string>{
                       "/Other -> -",
                       kTransfer + "/Expression -> -",
                       kTransfer + "/RampingOptoin -> RampingOption",
                       "/Settings/EndTim -> EndTime",
                       "/Settings/Library/ReferenceFrame/Rotor/Origin -> -",
                       "/Settings/Solver -> -",
                   }));
}

// The search matches a directory's items against the catalogue a level at a time, from the
// match of the directory above: what it finds of each item is what the look-ups by the whole
// path find, at every depth, for side levels, entities, listings and links.
TEST_F(UnknownKeys, JudgesEachItemAsTheLookupsByItsPathDo) {
  tree.set("/Settings/EndTime", 1.0);
  tree.set("/Settings/CouplingInterface/FSI/SideOneParticipant", "Fluid");
  tree.set("/Settings/CouplingInterface/FSI/SideTwoRegions", std::vector<std::string>{"wall"});
  tree.set("/Settings/CouplingInterface/FSI/SideThreeRegions", std::vector<std::string>{"x"});
  tree.set(kTransfer + "/Stabilization/Option", "Quasi-Newton");
  tree.set(kTransfer + "/TargetSide", "Two");
  tree.set("/Settings/CouplingParticipant/P/Region/wall/InputVariables",
           std::vector<std::string>{"Force"});
  tree.set("/Settings/CouplingParticipant/P/Variable/V/Attribute/Harmonic Index/IntegerValue", 1);
  tree.set("/Settings/CouplingParticipant/P/Variable/V/QuantityType", "Force");
  // Keys of one entity's place written in another's of the same depth.
  tree.set("/Settings/CouplingParticipant/P/Region/wall/QuantityType", "Force");
  tree.set("/Settings/CouplingInterface/FSI/DataTransfer/Force/SideOneParticipant", "Fluid");
  // Entities named like parts of the catalogue: a region called "Region" and a participant called
  // "DisplayName". They have to be taken as chosen names at that depth and not as the catalogue's
  // own.
  tree.set("/Settings/CouplingParticipant/P/Region/Region/Topology", "Surface");
  tree.set("/Settings/CouplingParticipant/DisplayName/DisplayName", "named like a key");
  tree.set("/Settings/Library/ReferenceFrame/Rotor/Origin", std::vector<double>{0, 0, 0});
  tree.set("/Settings/Solver/Tolerance", 1e-6);
  tree.link("/Settings/CouplingInterface/Linked", "/Settings/CouplingInterface/FSI");

  // Collects disagreements instead of checking on the spot, so a failure shows the whole list at
  // once.
  struct Compare : cosim::settings::TreeVisitor {
    std::vector<std::string> disagreements;
    std::size_t judged = 0;
    bool visit(const cosim::settings::TreeItem& item) override {
      // An item not marked as searched has no match to compare and does not count as judged.
      if (!item.searched) return true;
      ++judged;
      const std::string path(item.path);
      // Pointers are compared: both null, or the very same catalogue entry.
      if (item.known != cosim::settings::findSettingKey(path)) {
        disagreements.push_back("known " + path);
      }
      const bool directory = item.typeName == "Directory";
      // An item that is no directory must not be marked as described, whatever the look-up would
      // say of its path.
      if (item.described != (directory && cosim::settings::isDescribedDirectory(path))) {
        disagreements.push_back("described " + path);
      }
      return true;
    }
  } compare;
  cosim::settings::findUnknownKeys(compare);
  EXPECT_EQ(compare.disagreements, std::vector<std::string>{});
  // An empty list of disagreements proves little if the walk met few items, so a minimum number of
  // comparisons is asked for.
  EXPECT_GT(compare.judged, 20U);
}

}  // namespace
