// Convergence, ramping, relaxation and stabilisation of a data transfer, and their
// overrides in an optimized one-way coupling.

#include <stdexcept>
#include <string>

#include "cosim/TransferStabilization.h"
#include "support/SettingsTest.h"
#include "support/SetupBuilders.h"

namespace {

using cosim::RampingOption;
using cosim::StabilizationOption;
using cosim::testing::transferKey;

// Also used as text in the expected error messages, so the lookups have to report the path in just
// this form.
const std::string kTransfer = transferKey("FSI", "Force");

class TransferStabilization : public cosim::testing::SettingsTest {
 protected:
  void SetUp() override {
    SettingsTest::SetUp();
    // Ramping, relaxation and stabilisation read this flag before their own keys and throw
    // NotFound if it is missing, so each test needs it stored. False lets them go on to the
    // transfer.
    tree.set("/Settings/IsOptimizedOneWay", false);
    // The directory is left empty, so every test starts with all settings of the transfer absent.
    tree.mkdir(kTransfer);
  }
};

TEST_F(TransferStabilization, StabilizationOptionConverts) {
  // An absent option means None, which has the number 2, and not ProgramControlled, which has the
  // number 0.
  EXPECT_EQ(cosim::getStabilizationOption("FSI", "Force"), StabilizationOption::None);
  struct Case {
    const char* stored;
    int expected;
  };
  // The order of the rows is the numeric order of the enumerators; changing either one breaks the
  // comparison below.
  const Case cases[] = {{"ProgramControlled", 0}, {"Quasi-Newton", 1}, {"None", 2}, {"Aitken", 3}};
  for (const Case& c : cases) {
    tree.set(kTransfer + "/Stabilization/Option", c.stored);
    EXPECT_EQ(static_cast<int>(cosim::getStabilizationOption("FSI", "Force")), c.expected)
        << c.stored;
    // True for the number 1 alone; ProgramControlled does not count as Quasi-Newton.
    EXPECT_EQ(cosim::isQuasiNewton("FSI", "Force"), c.expected == 1) << c.stored;
  }
  // Only the exact spelling is known: the hyphen and the capitals are part of it. Empty text is an
  // unsupported option, not an absent one.
  for (const char* stored : {"QuasiNewton", "quasi-newton", "Quasi Newton", "aitken", "none", ""}) {
    SCOPED_TRACE(stored);
    tree.set(kTransfer + "/Stabilization/Option", stored);
    const std::string message = std::string("getStabilizationOption: unsupported option ") + stored;
    EXPECT_THROW_MESSAGE(cosim::getStabilizationOption("FSI", "Force"), std::runtime_error,
                         message);
    // isQuasiNewton does not treat an unknown option as false; it passes on the failure of
    // getStabilizationOption, message included.
    EXPECT_THROW_MESSAGE(cosim::isQuasiNewton("FSI", "Force"), std::runtime_error, message);
  }
  // 1 is the number of QuasiNewton, but the option is stored as text and numbers are not
  // converted.
  tree.set(kTransfer + "/Stabilization/Option", 1);
  EXPECT_THROW(cosim::getStabilizationOption("FSI", "Force"), Database::WrongType);
}

TEST_F(TransferStabilization, RampingOptionConverts) {
  // Absent and a stored "None" give the same answer.
  EXPECT_EQ(cosim::getRampingOption("FSI", "Force"), RampingOption::None);
  // A full key: a transfer that does not exist is not ramped either.
  EXPECT_EQ(cosim::getRampingOption("FSI", "Missing"), RampingOption::None);
  tree.set(kTransfer + "/RampingOption", "None");
  EXPECT_EQ(static_cast<int>(cosim::getRampingOption("FSI", "Force")), 0);
  tree.set(kTransfer + "/RampingOption", "Linear");
  EXPECT_EQ(static_cast<int>(cosim::getRampingOption("FSI", "Force")), 1);
  // The second text ends in a blank, which is not trimmed and so makes it unsupported.
  for (const char* stored : {"linear", "Linear ", "Quadratic", ""}) {
    tree.set(kTransfer + "/RampingOption", stored);
    EXPECT_THROW_MESSAGE(cosim::getRampingOption("FSI", "Force"), std::runtime_error,
                         std::string("getRampingOption: unsupported ramping option ") + stored);
  }
  tree.set(kTransfer + "/RampingOption", true);
  EXPECT_THROW(cosim::getRampingOption("FSI", "Force"), Database::WrongType);
}

TEST_F(TransferStabilization, ConvergenceTargetAndRelaxationFactorAreRequired) {
  // The two messages differ because the lookups do. The convergence target is searched by its
  // short name within the transfer directory, the relaxation factor by its whole path from the
  // root. Rewriting one lookup in the style of the other changes the message and fails here.
  EXPECT_THROW_MESSAGE(cosim::getConvergenceTarget("FSI", "Force"), Database::NotFound,
                       "Exception: NotFound: find: ConvergenceTarget at " + kTransfer);
  EXPECT_THROW_MESSAGE(cosim::getRelaxationFactor("FSI", "Force"), Database::NotFound,
                       "Exception: NotFound: find: " + kTransfer + "/RelaxationFactor at /");
  // Neither value has the required type: text is not parsed as a number, and the integer 1 is not
  // widened to a floating-point factor.
  tree.set(kTransfer + "/ConvergenceTarget", "0.01");
  tree.set(kTransfer + "/RelaxationFactor", 1);
  EXPECT_THROW(cosim::getConvergenceTarget("FSI", "Force"), Database::WrongType);
  EXPECT_THROW(cosim::getRelaxationFactor("FSI", "Force"), Database::WrongType);
  tree.set(kTransfer + "/ConvergenceTarget", 0.01);
  tree.set(kTransfer + "/RelaxationFactor", 0.75);
  // Exact comparison works because the stored double has to come back as it is, with no arithmetic
  // on the way.
  EXPECT_EQ(cosim::getConvergenceTarget("FSI", "Force"), 0.01);
  EXPECT_EQ(cosim::getRelaxationFactor("FSI", "Force"), 0.75);
}

TEST_F(TransferStabilization, CoupledWithGlobalStabilizationUnlessStoredFalse) {
  const std::string key = kTransfer + "/Stabilization/CoupleWithGlobalStabilization";
  // Absent means coupled, and this holds even for a transfer that does not exist, so true says
  // nothing about the existence of the transfer.
  EXPECT_TRUE(cosim::isCoupledStabilization("FSI", "Force"));
  EXPECT_TRUE(cosim::isCoupledStabilization("FSI", "Missing"));
  tree.set(key, false);
  EXPECT_FALSE(cosim::isCoupledStabilization("FSI", "Force"));
  // The text "false" is neither read as a boolean nor replaced by the default.
  tree.set(key, "false");
  EXPECT_THROW(cosim::isCoupledStabilization("FSI", "Force"), Database::WrongType);
}

TEST_F(TransferStabilization, ConvergenceTargetAndCouplingIgnoreTheOneWayFlag) {
  tree.set(kTransfer + "/ConvergenceTarget", 0.01);
  // Both values of the flag have to give the same answers, in contrast to relaxation, ramping and
  // stabilisation.
  for (const bool oneWay : {false, true}) {
    tree.set("/Settings/IsOptimizedOneWay", oneWay);
    EXPECT_EQ(cosim::getConvergenceTarget("FSI", "Force"), 0.01) << oneWay;
    EXPECT_TRUE(cosim::isCoupledStabilization("FSI", "Force")) << oneWay;
  }
  // They do not even need the flag.
  tree.remove("/Settings/IsOptimizedOneWay");
  EXPECT_EQ(cosim::getConvergenceTarget("FSI", "Force"), 0.01);
  EXPECT_TRUE(cosim::isCoupledStabilization("FSI", "Force"));
}

TEST_F(TransferStabilization, OneWayOverridesComeBeforeAnyTransferKey) {
  tree.set("/Settings/IsOptimizedOneWay", true);
  // This spelling and the one on the next line are unsupported and would throw if they were read,
  // so an answer of None proves that the override came first.
  tree.set(kTransfer + "/RampingOption", "linear");
  tree.set(kTransfer + "/Stabilization/Option", "QuasiNewton");
  tree.set(kTransfer + "/ConvergenceTarget", 0.01);
  tree.set(kTransfer + "/Stabilization/CoupleWithGlobalStabilization", false);
  EXPECT_EQ(cosim::getRampingOption("FSI", "Force"), RampingOption::None);
  // No relaxation factor is stored at this point. In ordinary coupling that is a NotFound; here
  // the override supplies 1.0.
  EXPECT_EQ(cosim::getRelaxationFactor("FSI", "Force"), 1.0);
  EXPECT_EQ(cosim::getStabilizationOption("FSI", "Force"), StabilizationOption::None);
  EXPECT_FALSE(cosim::isQuasiNewton("FSI", "Force"));
  // Convergence and coupling of the stabilisation are not overridden.
  EXPECT_EQ(cosim::getConvergenceTarget("FSI", "Force"), 0.01);
  // False is the stored value; the default would have been true, so the key was really read.
  EXPECT_FALSE(cosim::isCoupledStabilization("FSI", "Force"));

  // Keys of the wrong type, or no transfer directory at all, are not looked at either.
  tree.set(kTransfer + "/RampingOption", 1);
  tree.set(kTransfer + "/RelaxationFactor", "1.0");
  tree.set(kTransfer + "/Stabilization/Option", 2);
  EXPECT_EQ(cosim::getRampingOption("FSI", "Force"), RampingOption::None);
  EXPECT_EQ(cosim::getRelaxationFactor("FSI", "Force"), 1.0);
  EXPECT_EQ(cosim::getStabilizationOption("FSI", "Force"), StabilizationOption::None);
  // Not even the interface exists here, so nothing below the flag can have been required.
  EXPECT_EQ(cosim::getStabilizationOption("Missing", "Missing"), StabilizationOption::None);
  EXPECT_EQ(cosim::getRelaxationFactor("Missing", "Missing"), 1.0);
}

TEST_F(TransferStabilization, OneWayFlagIsReadFirst) {
  // Broken transfer keys would fail otherwise; the missing flag is what is reported.
  tree.set(kTransfer + "/RampingOption", "linear");
  tree.set(kTransfer + "/Stabilization/Option", "QuasiNewton");
  tree.remove("/Settings/IsOptimizedOneWay");
  // The path names the flag and not a transfer key, which is how the test tells which lookup
  // failed first.
  const std::string missing = "Exception: NotFound: find: IsOptimizedOneWay at /Settings";
  EXPECT_THROW_MESSAGE(cosim::getRampingOption("FSI", "Force"), Database::NotFound, missing);
  EXPECT_THROW_MESSAGE(cosim::getRelaxationFactor("FSI", "Force"), Database::NotFound, missing);
  EXPECT_THROW_MESSAGE(cosim::getStabilizationOption("FSI", "Force"), Database::NotFound, missing);
  // isQuasiNewton needs the flag as well, since its answer comes from the stabilisation option.
  EXPECT_THROW_MESSAGE(cosim::isQuasiNewton("FSI", "Force"), Database::NotFound, missing);

  // The flag has to be a boolean: the text "true" neither switches the overrides on nor counts as
  // false.
  tree.set("/Settings/IsOptimizedOneWay", "true");
  EXPECT_THROW(cosim::getRampingOption("FSI", "Force"), Database::WrongType);
  EXPECT_THROW(cosim::getRelaxationFactor("FSI", "Force"), Database::WrongType);
  EXPECT_THROW(cosim::getStabilizationOption("FSI", "Force"), Database::WrongType);
}

}  // namespace
