// The participant queries: names, type codes, analysis type, regions and the API flags.

#include <string>
#include <vector>

#include "cosim/Participants.h"
#include "support/SettingsTest.h"
#include "vorn/Database.h"

namespace {

using Participants = cosim::testing::SettingsTest;
using cosim::ParticipantType;

// The fixture tests write settings through tree under /Settings/CouplingParticipant and then call
// the cosim queries with nothing but a participant name, so both sides meet in one shared settings
// store. The type tests follow a stored string to its code and on to the flag queries built on
// that code; the later ones cover which children of a directory count as names, and the display
// name and analysis type. A missing or mistyped key is expected to raise the store's own error,
// while a string outside the accepted spellings raises std::runtime_error with the string in the
// message.
constexpr char kParticipant[] = "/Settings/CouplingParticipant/Solid";

// Matching is exact in case, blanks and punctuation: nothing is trimmed or folded, so "FMU " and
// "ulmo" are refused although "FMU" and "ULMO" are codes.
TEST_F(Participants, ConvertsEveryTypeCodeAndRejectsNearMisses) {
  struct Case {
    const char* stored;
    int expected;  // -1: rejected
  };
  // The numbers are the enumerators' own values, compared after a cast, so reordering
  // ParticipantType breaks these rows even if every string still converts.
  const Case cases[] = {
      {"DEFAULT", 0},
      {"ZEB", 1},
      {"TARVEN", 2},
      {"BROSK", 3},
      {"ULMO", 4},
      {"FMU", 5},
      {"EXTERNALDATA", 6},
      {"PELIN", 7},
      {"DEFAULT-SRV", 8},
      {"MECH-SRV", 9},
      {"CFD-SRV", 10},
      // The enumerator spelling is not a type code.
      {"DEFAULT_SRV", -1},
      {"MECH_SRV", -1},
      {"CFD_SRV", -1},
      {"CFDSRV", -1},
      {"ulmo", -1},
      {"Tarven", -1},
      {" ZEB", -1},
      {"FMU ", -1},
      {"EXTERNAL DATA", -1},
      {"", -1},
  };
  for (const Case& c : cases) {
    // The quotes make leading and trailing blanks visible in a failure's trace.
    SCOPED_TRACE(std::string("\"") + c.stored + "\"");
    tree.set(std::string(kParticipant) + "/ParticipantType", c.stored);
    // Zero is a valid code, that of DEFAULT, so only a negative number marks a rejected string.
    if (c.expected >= 0) {
      EXPECT_EQ(static_cast<int>(cosim::getParticipantType("Solid")), c.expected);
    } else {
      // The stored string ends the message unaltered: " ZEB" gives two blanks after "type".
      EXPECT_THROW_MESSAGE(
          cosim::getParticipantType("Solid"), std::runtime_error,
          std::string("getParticipantTypeEnum: unsupported participant type ") + c.stored);
    }
  }
}

// A bad type string must surface from the flag queries as the conversion's error, not as an answer
// of false. The trailing blank in "TARVEN " is what makes it bad, and the expected message keeps
// it.
TEST_F(Participants, TypeCodeErrorsReachTheFlagQueries) {
  tree.set(std::string(kParticipant) + "/ParticipantType", "TARVEN ");
  const char* expected = "getParticipantTypeEnum: unsupported participant type TARVEN ";
  EXPECT_THROW_MESSAGE(cosim::isFMU("Solid"), std::runtime_error, expected);
  EXPECT_THROW_MESSAGE(cosim::isTarvenOrBroskAndUsingNewAPIs("Solid"), std::runtime_error,
                       expected);
  EXPECT_THROW_MESSAGE(cosim::isTarvenOrBroskAndUsingOldAPIs("Solid"), std::runtime_error,
                       expected);
}

TEST_F(Participants, MissingOrMistypedTypeIsAStoreError) {
  // The directory exists without a ParticipantType, so NotFound here comes from the missing key
  // and not from a missing participant.
  tree.mkdir(kParticipant);
  // Absence is no answer of false for the flags built on the type.
  EXPECT_THROW(cosim::getParticipantType("Solid"), Database::NotFound);
  EXPECT_THROW(cosim::isFMU("Solid"), Database::NotFound);
  EXPECT_THROW(cosim::isTarvenOrBroskAndUsingNewAPIs("Solid"), Database::NotFound);
  EXPECT_THROW(cosim::isTarvenOrBroskAndUsingOldAPIs("Solid"), Database::NotFound);

  // 2 is the code of TARVEN, yet a stored number is not taken as a type: the key has to hold a
  // string.
  tree.set(std::string(kParticipant) + "/ParticipantType", 2);
  EXPECT_THROW(cosim::getParticipantType("Solid"), Database::WrongType);
  EXPECT_THROW(cosim::isTarvenOrBroskAndUsingNewAPIs("Solid"), Database::WrongType);
}

TEST_F(Participants, MissingParticipantDirectoryIsNotFound) {
  // Solid is present so that the parent directory exists and only the name Fluid is missing.
  tree.mkdir("/Settings/CouplingParticipant/Solid");
  EXPECT_THROW(cosim::getParticipantDisplayName("Fluid"), Database::NotFound);
  EXPECT_THROW(cosim::getParticipantType("Fluid"), Database::NotFound);
  EXPECT_THROW(cosim::getParticipantAnalysisType("Fluid"), Database::NotFound);
  // No empty list for a participant that is not there at all.
  EXPECT_THROW(cosim::getParticipantRegionNames("Fluid"), Database::NotFound);
  EXPECT_THROW(cosim::isFMU("Fluid"), Database::NotFound);
}

TEST_F(Participants, IsFMUOnlyForTheFMUType) {
  const std::pair<const char*, bool> cases[] = {
      {"FMU", true}, {"EXTERNALDATA", false}, {"DEFAULT", false}, {"CFD-SRV", false}};
  for (const auto& [stored, expected] : cases) {
    SCOPED_TRACE(stored);
    tree.set(std::string(kParticipant) + "/ParticipantType", stored);
    EXPECT_EQ(cosim::isFMU("Solid"), expected);
  }
}

TEST_F(Participants, UseNewAPIsSwitchesOnlyTarvenAndBrosk) {
  // Absent and False are kept apart because a missing key must give the same answers as a stored
  // false, without raising NotFound.
  enum class Flag { Absent, True, False, WrongType };
  struct Case {
    const char* type;
    Flag useNewAPIs;
    // The two answers are opposites only for TARVEN and BROSK; for the other types both are false,
    // so neither query can be replaced by the negation of the other.
    bool newAPIs;
    bool oldAPIs;
  };
  const Case cases[] = {
      {"TARVEN", Flag::Absent, false, true},
      {"TARVEN", Flag::True, true, false},
      {"TARVEN", Flag::False, false, true},
      {"BROSK", Flag::Absent, false, true},
      {"BROSK", Flag::True, true, false},
      {"BROSK", Flag::False, false, true},
      // Other types never read the key: a value of the wrong type raises nothing.
      {"ZEB", Flag::True, false, false},
      {"ZEB", Flag::WrongType, false, false},
      {"FMU", Flag::WrongType, false, false},
      {"DEFAULT", Flag::Absent, false, false},
      {"ULMO", Flag::WrongType, false, false},
      {"MECH-SRV", Flag::True, false, false},
  };
  const std::string key = std::string(kParticipant) + "/UseNewAPIs";
  for (const Case& c : cases) {
    // The flag appears in the trace as its enumerator's number, from 0 for Absent to 3 for
    // WrongType.
    SCOPED_TRACE(std::string(c.type) + " flag " + std::to_string(static_cast<int>(c.useNewAPIs)));
    // Removing the whole participant also drops the UseNewAPIs of the previous row. Without this,
    // the row BROSK with Absent would find the false left by TARVEN with False and pass without
    // testing the missing key.
    tree.remove(kParticipant);
    tree.set(std::string(kParticipant) + "/ParticipantType", c.type);
    if (c.useNewAPIs == Flag::True) tree.set(key, true);
    if (c.useNewAPIs == Flag::False) tree.set(key, false);
    if (c.useNewAPIs == Flag::WrongType) tree.set(key, "yes");
    EXPECT_EQ(cosim::isTarvenOrBroskAndUsingNewAPIs("Solid"), c.newAPIs);
    EXPECT_EQ(cosim::isTarvenOrBroskAndUsingOldAPIs("Solid"), c.oldAPIs);
  }
}

TEST_F(Participants, MistypedUseNewAPIsIsWrongTypeForTarvenAndBrosk) {
  for (const char* type : {"TARVEN", "BROSK"}) {
    SCOPED_TRACE(type);
    tree.set(std::string(kParticipant) + "/ParticipantType", type);
    // The integer 1 is not accepted as true, and both queries raise the error instead of falling
    // back to the answer for a missing key.
    tree.set(std::string(kParticipant) + "/UseNewAPIs", 1);
    EXPECT_THROW(cosim::isTarvenOrBroskAndUsingNewAPIs("Solid"), Database::WrongType);
    EXPECT_THROW(cosim::isTarvenOrBroskAndUsingOldAPIs("Solid"), Database::WrongType);
  }
}

// The function takes the code itself, so no tree is filled and a plain TEST is enough. 7 and 11
// are the neighbours just outside the range, 8 and 10 its inclusive ends.
TEST(ParticipantTypes, ServerRangeIsEightToTen) {
  const std::pair<int, bool> cases[] = {{-1, false}, {0, false}, {7, false}, {8, true},
                                        {9, true},   {10, true}, {11, false}};
  for (const auto& [value, expected] : cases) {
    EXPECT_EQ(cosim::isServerParticipant(static_cast<ParticipantType>(value)), expected) << value;
  }
}

// Byte order puts capitals before small letters, so "Solid" precedes "fluid"; an order that
// ignored case would swap them. The directories are created in another order, so the result cannot
// be mere insertion order.
TEST_F(Participants, ListsOnlyParticipantDirectoriesInByteOrder) {
  tree.mkdir("/Settings/CouplingParticipant/fluid");
  tree.mkdir("/Settings/CouplingParticipant/Solid");
  // Only the direct child Beam is a participant; the Region below it must not be listed.
  tree.mkdir("/Settings/CouplingParticipant/Beam/Region");
  // Count is a value and not a directory, so it is left out of the names.
  tree.set("/Settings/CouplingParticipant/Count", 3);
  EXPECT_EQ(cosim::getParticipantNames(), (std::vector<std::string>{"Beam", "Solid", "fluid"}));
}

TEST_F(Participants, RegionNamesAreTheDirectoriesUnderRegion) {
  // A participant without a Region directory has an empty list, whereas a participant that does
  // not exist raises NotFound.
  tree.mkdir(kParticipant);
  EXPECT_TRUE(cosim::getParticipantRegionNames("Solid").empty());

  tree.mkdir(std::string(kParticipant) + "/Region");
  EXPECT_TRUE(cosim::getParticipantRegionNames("Solid").empty());

  // Created in reverse of the expected order: "Inlet" comes first because a capital sorts before a
  // small letter.
  tree.mkdir(std::string(kParticipant) + "/Region/wall");
  tree.mkdir(std::string(kParticipant) + "/Region/Inlet");
  tree.set(std::string(kParticipant) + "/Region/Note", "not a region");
  EXPECT_EQ(cosim::getParticipantRegionNames("Solid"), (std::vector<std::string>{"Inlet", "wall"}));
}

TEST_F(Participants, ReadsDisplayNameAndAnalysisType) {
  tree.mkdir(kParticipant);
  EXPECT_THROW(cosim::getParticipantDisplayName("Solid"), Database::NotFound);
  EXPECT_THROW(cosim::getParticipantAnalysisType("Solid"), Database::NotFound);

  tree.set(std::string(kParticipant) + "/DisplayName", "Solid Body 1");
  tree.set(std::string(kParticipant) + "/ParticipantAnalysisType", "Transient");
  EXPECT_EQ(cosim::getParticipantDisplayName("Solid"), "Solid Body 1");
  EXPECT_EQ(cosim::getParticipantAnalysisType("Solid"), vorn::AnalysisType::Transient);

  tree.set(std::string(kParticipant) + "/ParticipantAnalysisType", "Steady");
  EXPECT_EQ(cosim::getParticipantAnalysisType("Solid"), vorn::AnalysisType::Steady);

  // Analysis types are case-sensitive too, and the message names the conversion function, not the
  // query that was called.
  tree.set(std::string(kParticipant) + "/ParticipantAnalysisType", "transient");
  EXPECT_THROW_MESSAGE(cosim::getParticipantAnalysisType("Solid"), std::runtime_error,
                       "getAnalysisTypeEnum: unsupported analysis type: transient");

  // A number is not turned into the text "7"; the display name must be stored as a string.
  tree.set(std::string(kParticipant) + "/DisplayName", 7);
  EXPECT_THROW(cosim::getParticipantDisplayName("Solid"), Database::WrongType);
}

}  // namespace
