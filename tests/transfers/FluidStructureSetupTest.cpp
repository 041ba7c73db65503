// A transient fluid-structure set-up, a flow around an elastic flap, asked every question
// about its interface, transfers, iterations and output end to end.

#include <string>
#include <vector>

#include "cosim/CosimulationSettings.h"
#include "support/SettingsTest.h"

namespace {

using vorn::InterfaceSide;
using Names = std::vector<std::string>;

// The tests share this one set-up and ask the free query functions about it. Those take no tree,
// just names such as "Interface-1", so the names written here and the names asked for below must
// stay the same.
class FluidStructureSetup : public cosim::testing::SettingsTest {
 protected:
  void SetUp() override {
    // The override hides the base fixture's SetUp, which therefore has to be called by hand.
    SettingsTest::SetUp();
    tree.set("/Settings/AnalysisType", "Transient");
    tree.set("/Settings/EndTimeBased", true);
    tree.set("/Settings/EndTime", 0.5);
    tree.set("/Settings/NumberOfSteps", 500);
    // These four values decide the iteration counts: with optimized one-way coupling off, the
    // limits 10 and 2 are returned as written; the last test turns it on and gets 1 for both.
    tree.set("/Settings/IterationsOnly", false);
    tree.set("/Settings/IsOptimizedOneWay", false);
    tree.set("/Settings/MaximumIterations", 10);
    tree.set("/Settings/MinimumIterations", 2);
    tree.set("/Settings/OutputControl/Results/Option", "EveryStep");
    tree.set("/Settings/OutputControl/AsciiOutput/Option", "EveryIteration");
    tree.set("/Settings/Library/ReferenceFrame/GlobalReferenceFrame/DisplayName",
             "Global reference frame");

    const std::string fluid = "/Settings/CouplingParticipant/Fluid";
    tree.set(fluid + "/DisplayName", "Flow around the flap");
    tree.set(fluid + "/ParticipantType", "BROSK");
    tree.set(fluid + "/ParticipantAnalysisType", "Transient");
    // Both fluid regions have the same topology and discretization, and the queries below give one
    // answer for the whole side. The structure's region is a point cloud instead, so an answer
    // taken from the wrong side shows.
    tree.set(fluid + "/Region/flap-wall/Topology", "Surface");
    tree.set(fluid + "/Region/flap-wall/RegionDiscretizationType", "Mesh Region");
    tree.set(fluid + "/Region/flap-tip/Topology", "Surface");
    tree.set(fluid + "/Region/flap-tip/RegionDiscretizationType", "Mesh Region");
    // A transfer refers to these variables by name, and each name belongs to one participant:
    // "force" and "FDNS" are the same quantity on the two sides, as are "displacement" and "INCD".
    tree.set(fluid + "/Variable/force/QuantityType", "Force");
    tree.set(fluid + "/Variable/displacement/QuantityType", "Incremental Displacement");

    const std::string structure = "/Settings/CouplingParticipant/Structure";
    tree.set(structure + "/DisplayName", "Elastic flap");
    tree.set(structure + "/ParticipantType", "TARVEN");
    tree.set(structure + "/ParticipantAnalysisType", "Transient");
    tree.set(structure + "/Region/FSIN_1/Topology", "Surface");
    tree.set(structure + "/Region/FSIN_1/RegionDiscretizationType", "Point Cloud Region");
    tree.set(structure + "/Variable/FDNS/QuantityType", "Force");
    tree.set(structure + "/Variable/INCD/QuantityType", "Incremental Displacement");

    const std::string fsi = "/Settings/CouplingInterface/Interface-1";
    tree.set(fsi + "/DisplayName", "Flap interface");
    // This fixes what One and Two mean further down: side One is the fluid and side Two the
    // structure, so a transfer with TargetSide "Two" runs from fluid to structure.
    tree.set(fsi + "/SideOneParticipant", "Fluid");
    tree.set(fsi + "/SideOneRegions", Names{"flap-wall", "flap-tip"});
    // Set for side One alone. Side Two has no frame of its own here, and its query is still
    // expected to give the global frame.
    tree.set(fsi + "/SideOneReferenceFrame", "GlobalReferenceFrame");
    tree.set(fsi + "/SideTwoParticipant", "Structure");
    tree.set(fsi + "/SideTwoRegions", Names{"FSIN_1"});
    tree.set(fsi + "/MappingControl/FaceAlignment", "ProgramControlled");
    tree.set(fsi + "/MappingControl/PoorIntersectionThreshold", 0.5);
    tree.set(fsi + "/MappingControl/StopIfPoorIntersection", true);

    // The fluid's force drives the structure as a follower force.
    const std::string force = fsi + "/DataTransfer/Force";
    // Several keys are left out to exercise the answers given without them: this transfer has
    // neither an UnmappedValueOption nor a CoupleWithGlobalStabilization, and no key names it a
    // follower force.
    tree.set(force + "/DisplayName", "Force");
    tree.set(force + "/Suppress", false);
    tree.set(force + "/TargetSide", "Two");
    tree.set(force + "/SourceVariable", "force");
    tree.set(force + "/TargetVariable", "FDNS");
    tree.set(force + "/ConvergenceTarget", 0.01);
    tree.set(force + "/RelaxationFactor", 1.0);
    tree.set(force + "/RampingOption", "Linear");
    tree.set(force + "/Stabilization/Option", "Quasi-Newton");
    tree.set(force + "/MappingType", "Conservative");

    const std::string displacement = fsi + "/DataTransfer/Displacement";
    // The opposite direction, with values chosen to differ from those of the force: another target
    // side, relaxation factor, ramping and mapping type. It also sets the two keys that the force
    // leaves out, so a query that mixes up the transfers gives a wrong answer.
    tree.set(displacement + "/DisplayName", "Displacement");
    tree.set(displacement + "/Suppress", false);
    tree.set(displacement + "/TargetSide", "One");
    tree.set(displacement + "/SourceVariable", "INCD");
    tree.set(displacement + "/TargetVariable", "displacement");
    tree.set(displacement + "/DisplacementType", "Incremental");
    tree.set(displacement + "/ConvergenceTarget", 0.001);
    tree.set(displacement + "/RelaxationFactor", 0.75);
    tree.set(displacement + "/RampingOption", "None");
    tree.set(displacement + "/Stabilization/Option", "Quasi-Newton");
    tree.set(displacement + "/Stabilization/CoupleWithGlobalStabilization", false);
    tree.set(displacement + "/MappingType", "ProfilePreserving");
    tree.set(displacement + "/UnmappedValueOption", "Extrapolation");
  }
};

TEST_F(FluidStructureSetup, AnswersTheInterfaceQueries) {
  EXPECT_EQ(cosim::getInterfaceNames(), Names{"Interface-1"});
  EXPECT_EQ(cosim::getInterfaceDisplayName("Interface-1"), "Flap interface");
  EXPECT_EQ(cosim::getParticipantName("Interface-1", InterfaceSide::One), "Fluid");
  EXPECT_EQ(cosim::getParticipantName("Interface-1", InterfaceSide::Two), "Structure");
  // The extra parentheses are needed: the preprocessor does not treat braces as grouping, so the
  // comma between the names would otherwise split the macro's argument. The regions come back in
  // the order in which they were written.
  EXPECT_EQ(cosim::getRegionNames("Interface-1", InterfaceSide::One),
            (Names{"flap-wall", "flap-tip"}));
  EXPECT_EQ(cosim::getRegionNames("Interface-1", InterfaceSide::Two), Names{"FSIN_1"});
  EXPECT_EQ(cosim::getTopology("Interface-1", InterfaceSide::One), cosim::Topology::Surface);
  EXPECT_EQ(cosim::getTopology("Interface-1", InterfaceSide::Two), cosim::Topology::Surface);
  EXPECT_EQ(cosim::getRegionDiscretization("Interface-1", InterfaceSide::One),
            vorn::RegionDiscretizationType::MeshRegion);
  EXPECT_EQ(cosim::getRegionDiscretization("Interface-1", InterfaceSide::Two),
            vorn::RegionDiscretizationType::PointCloudRegion);
  EXPECT_FALSE(cosim::isServerInterface("Interface-1"));
}

TEST_F(FluidStructureSetup, AnswersTheMappingControlAndLibraryQueries) {
  EXPECT_EQ(cosim::getFaceAlignment("Interface-1"), cosim::FaceAlignment::ProgramControlled);
  // EXPECT_EQ on a double asks for exact equality, which holds as long as the stored value is
  // returned without arithmetic.
  EXPECT_EQ(cosim::getPoorIntersectionThreshold("Interface-1"), 0.5);
  EXPECT_TRUE(cosim::getStopIfPoorIntersection("Interface-1"));
  EXPECT_EQ(cosim::getReferenceFrameForInterfaceSide("Interface-1", InterfaceSide::One),
            "GlobalReferenceFrame");
  EXPECT_EQ(cosim::getReferenceFrameForInterfaceSide("Interface-1", InterfaceSide::Two),
            "GlobalReferenceFrame");
  // No instancing is set up. The queries by side still return instead of throwing, and the list of
  // names is empty.
  EXPECT_EQ(cosim::getInstancingForInterfaceSide("Interface-1", InterfaceSide::One), "");
  EXPECT_EQ(cosim::getInstancingForInterfaceSide("Interface-1", InterfaceSide::Two), "");
  EXPECT_EQ(cosim::getReferenceFrameNames(), Names{"GlobalReferenceFrame"});
  EXPECT_TRUE(cosim::getInstancingNames().empty());
  // The name exists, but as a reference frame; asked for as an instancing it must throw rather
  // than give an empty list.
  EXPECT_THROW(cosim::getInstancingInstanceNames("GlobalReferenceFrame"), Database::NotFound);
}

TEST_F(FluidStructureSetup, AnswersTheTransferQueries) {
  // Displacement is expected first although SetUp writes Force first, so the order of the names is
  // not the order of writing.
  EXPECT_EQ(cosim::getTransferNames("Interface-1"), (Names{"Displacement", "Force"}));
  EXPECT_TRUE(cosim::hasFollowerForce("Interface-1"));

  EXPECT_EQ(cosim::getTransferDisplayName("Interface-1", "Force"), "Force");
  EXPECT_EQ(cosim::getTargetSide("Interface-1", "Force"), InterfaceSide::Two);
  // The source side is stored nowhere; it is the side opposite the target, here One because
  // TargetSide is "Two".
  EXPECT_EQ(cosim::getSourceSide("Interface-1", "Force"), InterfaceSide::One);
  // The query goes by side, while the keys go by source and target. For the force, side One is the
  // source and gives SourceVariable, "force"; for the displacement below, side One is the target
  // and gives TargetVariable, "displacement".
  EXPECT_EQ(cosim::getVariableName("Interface-1", "Force", InterfaceSide::One), "force");
  EXPECT_EQ(cosim::getVariableName("Interface-1", "Force", InterfaceSide::Two), "FDNS");
  EXPECT_FALSE(cosim::isTransferExpression("Interface-1", "Force"));
  EXPECT_FALSE(cosim::isDisplacementTransfer("Interface-1", "Force"));
  // One follower force among the transfers is enough for hasFollowerForce above to be true, while
  // the displacement must not count as one.
  EXPECT_TRUE(cosim::isFollowerForce("Interface-1", "Force"));

  EXPECT_EQ(cosim::getTransferDisplayName("Interface-1", "Displacement"), "Displacement");
  EXPECT_EQ(cosim::getTargetSide("Interface-1", "Displacement"), InterfaceSide::One);
  EXPECT_EQ(cosim::getSourceSide("Interface-1", "Displacement"), InterfaceSide::Two);
  EXPECT_EQ(cosim::getVariableName("Interface-1", "Displacement", InterfaceSide::One),
            "displacement");
  EXPECT_EQ(cosim::getVariableName("Interface-1", "Displacement", InterfaceSide::Two), "INCD");
  EXPECT_FALSE(cosim::isTransferExpression("Interface-1", "Displacement"));
  EXPECT_TRUE(cosim::isDisplacementTransfer("Interface-1", "Displacement"));
  EXPECT_FALSE(cosim::isFollowerForce("Interface-1", "Displacement"));
}

TEST_F(FluidStructureSetup, AnswersTheConvergenceAndMappingQueries) {
  EXPECT_EQ(cosim::getConvergenceTarget("Interface-1", "Force"), 0.01);
  EXPECT_EQ(cosim::getRampingOption("Interface-1", "Force"), cosim::RampingOption::Linear);
  EXPECT_EQ(cosim::getRelaxationFactor("Interface-1", "Force"), 1.0);
  EXPECT_EQ(cosim::getStabilizationOption("Interface-1", "Force"),
            cosim::StabilizationOption::QuasiNewton);
  EXPECT_TRUE(cosim::isQuasiNewton("Interface-1", "Force"));
  // True without a key: Quasi-Newton stabilization is coupled unless the transfer says otherwise.
  // The displacement, also Quasi-Newton, sets CoupleWithGlobalStabilization to false and is
  // expected uncoupled.
  EXPECT_TRUE(cosim::isCoupledStabilization("Interface-1", "Force"));
  EXPECT_EQ(cosim::getMappingType("Interface-1", "Force"), cosim::MappingType::Conservative);
  // The value expected when the transfer names no option; the displacement asks for extrapolation
  // and gets it.
  EXPECT_EQ(cosim::getUnmappedValueOption("Interface-1", "Force"),
            cosim::UnmappedValueOption::NearestValue);
  // Left to the program, the follower force makes the conservative mapping intensive.
  EXPECT_TRUE(cosim::isConservativeIntensiveMapping("Interface-1", "Force"));

  EXPECT_EQ(cosim::getConvergenceTarget("Interface-1", "Displacement"), 0.001);
  EXPECT_EQ(cosim::getRampingOption("Interface-1", "Displacement"), cosim::RampingOption::None);
  EXPECT_EQ(cosim::getRelaxationFactor("Interface-1", "Displacement"), 0.75);
  EXPECT_EQ(cosim::getStabilizationOption("Interface-1", "Displacement"),
            cosim::StabilizationOption::QuasiNewton);
  EXPECT_TRUE(cosim::isQuasiNewton("Interface-1", "Displacement"));
  EXPECT_FALSE(cosim::isCoupledStabilization("Interface-1", "Displacement"));
  EXPECT_EQ(cosim::getMappingType("Interface-1", "Displacement"),
            cosim::MappingType::ProfilePreserving);
  EXPECT_EQ(cosim::getUnmappedValueOption("Interface-1", "Displacement"),
            cosim::UnmappedValueOption::Extrapolation);
  // The displacement's mapping is profile-preserving, so it is not a conservative one of either
  // kind.
  EXPECT_FALSE(cosim::isConservativeIntensiveMapping("Interface-1", "Displacement"));
}

TEST_F(FluidStructureSetup, AnswersTheIterationAndOutputQueries) {
  EXPECT_FALSE(cosim::allServerTransfers());
  // With optimized one-way coupling off, both limits are the numbers from SetUp.
  EXPECT_EQ(cosim::getMaximumIterations(), 10u);
  EXPECT_EQ(cosim::getMinimumIterations(), 2u);
  // The results and the ASCII output have different options in SetUp, so reading one key for the
  // other would fail here.
  EXPECT_EQ(cosim::getResultsOption(), cosim::ResultsOption::EveryStep);
  EXPECT_EQ(cosim::getAsciiOutputOption(), cosim::ResultsOption::EveryIteration);
  // SetUp gives no format, so this is the answer used in its absence.
  EXPECT_EQ(cosim::getAsciiOutputFormat(), "Orkt");
}

// Changes one flag and keeps the rest of the set-up, so the tree still holds limits of 10 and 2,
// linear ramping for the force, a relaxation factor of 0.75 for the displacement and Quasi-Newton
// for both. The queries must override these stored values.
TEST_F(FluidStructureSetup, AsOptimizedOneWayCouplingIsNeitherRampedNorStabilised) {
  tree.set("/Settings/IsOptimizedOneWay", true);
  EXPECT_EQ(cosim::getMaximumIterations(), 1u);
  EXPECT_EQ(cosim::getMinimumIterations(), 1u);
  for (const char* transfer : {"Force", "Displacement"}) {
    SCOPED_TRACE(transfer);
    EXPECT_EQ(cosim::getRampingOption("Interface-1", transfer), cosim::RampingOption::None);
    // For the force this equals the stored value; the displacement is the telling case, going from
    // 0.75 to 1.0.
    EXPECT_EQ(cosim::getRelaxationFactor("Interface-1", transfer), 1.0);
    EXPECT_EQ(cosim::getStabilizationOption("Interface-1", transfer),
              cosim::StabilizationOption::None);
    EXPECT_FALSE(cosim::isQuasiNewton("Interface-1", transfer));
  }
  // The convergence target is not overridden: the stored 0.001 still comes back.
  EXPECT_EQ(cosim::getConvergenceTarget("Interface-1", "Displacement"), 0.001);
  EXPECT_FALSE(cosim::isCoupledStabilization("Interface-1", "Displacement"));
}

}  // namespace
