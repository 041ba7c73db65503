// A query's refusal of a setting string: the same std::runtime_error text as ever, with the
// key it read and the string as data.

#include <functional>
#include <stdexcept>
#include <string>

#include "cosim/Analysis.h"
#include "cosim/OutputControl.h"
#include "cosim/Participants.h"
#include "cosim/SettingString.h"
#include "cosim/TransferStabilization.h"
#include "cosim/Transfers.h"
#include "participants/ParticipantConversion.h"
#include "support/SettingsTest.h"
#include "vorn/Database.h"

namespace {

using SettingStrings = cosim::testing::SettingsTest;

TEST_F(SettingStrings, RefusalNamesTheKeyAndTheString) {
  const std::string transfer = "/Settings/CouplingInterface/FSI/DataTransfer/Force";
  struct Case {
    const char* what;
    std::string key;
    std::string value;
    // Calls the query with its names filled in and ignores the result; it is run only for what it
    // throws.
    std::function<void()> query;
    const char* message;
  };
  // Some strings are near misses: "two" differs from the accepted "Two" only in case, so matching
  // must be exact. The key is the full path, although most queries read it relative to a
  // directory.
  const Case cases[] = {
      {"analysis type", "/Settings/AnalysisType", "steady", [] { cosim::getAnalysisType(); },
       "getAnalysisTypeEnum: unsupported analysis type: steady"},
      {"participant type", "/Settings/CouplingParticipant/Fluid/ParticipantType", "Tarven",
       [] { cosim::getParticipantType("Fluid"); },
       "getParticipantTypeEnum: unsupported participant type Tarven"},
      {"participant analysis type", "/Settings/CouplingParticipant/Fluid/ParticipantAnalysisType",
       "Steady2", [] { cosim::getParticipantAnalysisType("Fluid"); },
       "getAnalysisTypeEnum: unsupported analysis type: Steady2"},
      {"target side", transfer + "/TargetSide", "two", [] { cosim::getTargetSide("FSI", "Force"); },
       "getInterfaceSideEnum: unsupported side two"},
      {"stabilization", transfer + "/Stabilization/Option", "none",
       [] { cosim::getStabilizationOption("FSI", "Force"); },
       "getStabilizationOption: unsupported option none"},
      {"ASCII output outside its subset", "/Settings/OutputControl/AsciiOutput/Option",
       "ProgramControlled", [] { cosim::getAsciiOutputOption(); },
       "getResultsOption: unsupported option ProgramControlled"},
  };
  for (const Case& c : cases) {
    // Starts each case from an empty store, so a bad string left by an earlier case cannot be the
    // one refused.
    Database::clear();
    // Has to follow the clear. In an optimized one-way analysis getStabilizationOption returns
    // None before it reads its key, and that case would see no refusal.
    tree.set("/Settings/IsOptimizedOneWay", false);
    tree.set(c.key, c.value);
    try {
      c.query();
      ADD_FAILURE() << c.what << ": no error";
    } catch (const std::runtime_error& error) {
      EXPECT_STREQ(error.what(), c.message) << c.what;
      // Caught as std::runtime_error, which is all that many callers know, and then examined for
      // the richer type that carries the key and the string.
      const auto* refused = dynamic_cast<const vorn::UnsupportedSettingString*>(&error);
      // An ASSERT, because the pointer is used below; a failure ends the test and skips the
      // remaining cases.
      ASSERT_NE(refused, nullptr) << c.what;
      EXPECT_EQ(refused->key(), c.key) << c.what;
      EXPECT_EQ(refused->value(), c.value) << c.what;
    }
  }
  // A conversion given the string alone names no key.
  try {
    cosim::getParticipantTypeEnum("Tarven");
    ADD_FAILURE() << "no error";
  } catch (const vorn::UnsupportedSettingString& error) {
    // The same string as in the participant case above, but nothing was read from the store, so
    // the key stays empty and only the value is known.
    EXPECT_EQ(error.key(), "");
    EXPECT_EQ(error.value(), "Tarven");
  }
}

}  // namespace
