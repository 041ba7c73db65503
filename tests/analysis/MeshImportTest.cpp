// Mesh import on initialization and its override by transient ULMO participants.

#include <string>
#include <vector>

#include "cosim/MeshImport.h"
#include "support/SettingsTest.h"
#include "vorn/Database.h"

namespace {

using MeshImport = cosim::testing::SettingsTest;

constexpr char kParticipants[] = "/Settings/CouplingParticipant";
constexpr char kSetting[] = "/Settings/AnalysisControl/MeshImportOnInitialization";

// A participant directory; a null string leaves that key out.
struct Participant {
  const char* name;
  const char* type;
  const char* analysisType;
};

// What is stored under kSetting. WrongType stands for the string "false", which must raise an
// error and not be read as a bool.
enum class Setting { Absent, True, False, WrongType };
// The first two are return values, the other two the exceptions the call must raise.
enum class Outcome { True, False, NotFound, WrongType };

struct Case {
  const char* what;
  std::vector<Participant> participants;
  Setting setting;
  Outcome expected;
};

void fill(Database& tree, const Case& c) {
  // Made even when the row has no participants, because an absent participant directory is an
  // error of its own and would hide what the row tests.
  tree.mkdir(kParticipants);
  for (const Participant& p : c.participants) {
    const std::string path = std::string(kParticipants) + "/" + p.name;
    // Needed for a participant without any keys: no set call would create its directory, and the
    // scan would not see it.
    tree.mkdir(path);
    if (p.type != nullptr) tree.set(path + "/ParticipantType", p.type);
    if (p.analysisType != nullptr) tree.set(path + "/ParticipantAnalysisType", p.analysisType);
  }
  if (c.setting == Setting::True) tree.set(kSetting, true);
  if (c.setting == Setting::False) tree.set(kSetting, false);
  if (c.setting == Setting::WrongType) tree.set(kSetting, "false");
}

// Together the rows fix this rule: participants are scanned in byte order, and the first with type
// "ULMO" and analysis type "Transient" gives false at once. If none matches, the stored setting
// decides, and true applies when it is absent. The analysis type is needed only for a ULMO, so a
// ZEB without one is no error.
TEST_F(MeshImport, SettingIsOverriddenOnlyByATransientUlmo) {
  const Case cases[] = {
      {"no participants, no setting", {}, Setting::Absent, Outcome::True},
      {"no participants, setting false", {}, Setting::False, Outcome::False},
      {"no ULMO, setting false", {{"Fluid", "TARVEN", "Steady"}}, Setting::False, Outcome::False},
      {"transient ULMO beats a true setting",
       {{"Thermal", "ULMO", "Transient"}},
       Setting::True,
       Outcome::False},
      {"steady ULMO leaves the default",
       {{"Thermal", "ULMO", "Steady"}},
       Setting::Absent,
       Outcome::True},
      {"steady ULMO leaves the setting",
       {{"Thermal", "ULMO", "Steady"}},
       Setting::False,
       Outcome::False},
      {"transient TARVEN has no effect",
       {{"Fluid", "TARVEN", "Transient"}},
       Setting::Absent,
       Outcome::True},
      // Raw comparison: strings the conversions reject are no match and no error.
      {"lower-case ulmo", {{"Thermal", "ulmo", "Transient"}}, Setting::True, Outcome::True},
      {"padded ULMO", {{"Thermal", "ULMO ", "Transient"}}, Setting::True, Outcome::True},
      {"lower-case transient", {{"Thermal", "ULMO", "transient"}}, Setting::Absent, Outcome::True},
      {"other type without analysis type",
       {{"Fluid", "ZEB", nullptr}},
       Setting::Absent,
       Outcome::True},
      {"a steady ULMO does not end the scan",
       {{"A", "ULMO", "Steady"}, {"B", "ULMO", "Transient"}},
       Setting::True,
       Outcome::False},
      // The scan stops at A: neither B nor the setting is read.
      {"stop before a participant without type",
       {{"A", "ULMO", "Transient"}, {"B", nullptr, nullptr}},
       Setting::Absent,
       Outcome::False},
      {"stop before a mistyped setting",
       {{"A", "ULMO", "Transient"}},
       Setting::WrongType,
       Outcome::False},
      // Byte order puts "Thermal" before "fluid", whichever was written first.
      {"stop in byte order",
       {{"fluid", nullptr, nullptr}, {"Thermal", "ULMO", "Transient"}},
       Setting::Absent,
       Outcome::False},
      {"participant without type",
       {{"Fluid", "ZEB", nullptr}, {"Solid", nullptr, nullptr}},
       Setting::Absent,
       Outcome::NotFound},
      {"ULMO without analysis type",
       {{"Thermal", "ULMO", nullptr}},
       Setting::Absent,
       Outcome::NotFound},
      {"mistyped setting", {{"Fluid", "ZEB", nullptr}}, Setting::WrongType, Outcome::WrongType},
  };
  for (const Case& c : cases) {
    // Adds the row's description to any failure inside the switch, where the line alone would not
    // tell which row failed.
    SCOPED_TRACE(c.what);
    // Empties the store between rows. Otherwise a transient ULMO or a setting from an earlier row
    // would still be there and could decide the next answer.
    Database::clear();
    fill(tree, c);
    switch (c.expected) {
      case Outcome::True:
        EXPECT_TRUE(cosim::isMeshImportOnInitialization());
        break;
      case Outcome::False:
        EXPECT_FALSE(cosim::isMeshImportOnInitialization());
        break;
      case Outcome::NotFound:
        EXPECT_THROW(cosim::isMeshImportOnInitialization(), Database::NotFound);
        break;
      case Outcome::WrongType:
        EXPECT_THROW(cosim::isMeshImportOnInitialization(), Database::WrongType);
        break;
    }
  }
}

// Count is a value beside the participant directories. If the scan took it for a participant,
// looking for its type would fail. The steady ULMO has no effect, so the default true remains.
TEST_F(MeshImport, OnlyDirectoriesAreParticipants) {
  tree.set(std::string(kParticipants) + "/Count", 1);
  tree.set(std::string(kParticipants) + "/Thermal/ParticipantType", "ULMO");
  tree.set(std::string(kParticipants) + "/Thermal/ParticipantAnalysisType", "Steady");
  EXPECT_TRUE(cosim::isMeshImportOnInitialization());
}

TEST_F(MeshImport, MistypedParticipantKeysAreWrongType) {
  tree.set(std::string(kParticipants) + "/Thermal/ParticipantType", 4);
  EXPECT_THROW(cosim::isMeshImportOnInitialization(), Database::WrongType);

  // The type is now valid, so the scan goes on to the analysis type. An int there must raise
  // WrongType and not count as "not transient".
  tree.set(std::string(kParticipants) + "/Thermal/ParticipantType", "ULMO");
  tree.set(std::string(kParticipants) + "/Thermal/ParticipantAnalysisType", 1);
  EXPECT_THROW(cosim::isMeshImportOnInitialization(), Database::WrongType);
}

// The stored setting does not help, since the scan comes first and needs the directory. An absent
// directory is thus not the same as an empty one, for which the setting applies.
TEST_F(MeshImport, MissingParticipantDirectoryIsNotFound) {
  tree.set(kSetting, true);
  EXPECT_THROW(cosim::isMeshImportOnInitialization(), Database::NotFound);
}

}  // namespace
