/*
 * Fills a settings tree with one fixed set-up, using path constants that each extend a shorter
 * one. The function only sets keys: it neither clears the store nor checks what it wrote, so a
 * caller that needs exactly this set-up empties the store first, as the catalogue coverage test
 * does. Participants, regions, variables, the interface and its transfers refer to one another by
 * plain name, so a rename in one group has to be carried through the others.
 */
#pragma once
// A complete fluid-structure set-up written through the store: every key that a query reads
// is present, each optional one with a value other than its default, so that removing any
// key shows in some answer.

#include <string>
#include <vector>

#include "vorn/Database.h"

namespace cosim::testing {

// Being inline, each string is one object for the whole program, initialised in order of
// definition. A constant must therefore stay below those it is built from: kForce needs
// kTransfers, which needs kInterface.
inline const std::string kSettings = "/Settings";
inline const std::string kFluid = "/Settings/CouplingParticipant/Fluid";
inline const std::string kStructure = "/Settings/CouplingParticipant/Structure";
inline const std::string kThermal = "/Settings/CouplingParticipant/Thermal";
inline const std::string kWall = kFluid + "/Region/wall";
inline const std::string kForceVariable = kFluid + "/Variable/force";
inline const std::string kInterface = "/Settings/CouplingInterface/FSI";
inline const std::string kMappingControl = kInterface + "/MappingControl";
inline const std::string kTransfers = kInterface + "/DataTransfer";
inline const std::string kForce = kTransfers + "/Force";
inline const std::string kDisplacement = kTransfers + "/Displacement";

inline void writeCompleteSetup(Database& tree) {
  using Names = std::vector<std::string>;
  // The C++ type of each value matters as much as the value, because the coverage test compares
  // the stored type with the catalogued one. EndTime has to stay a double such as 2.5 and
  // NumberOfSteps an int such as 100.
  tree.set(kSettings + "/AnalysisType", "Transient");
  tree.set(kSettings + "/EndTimeBased", true);
  tree.set(kSettings + "/EndTime", 2.5);
  tree.set(kSettings + "/NumberOfSteps", 100);
  tree.set(kSettings + "/IterationsOnly", true);
  tree.set(kSettings + "/IsOptimizedOneWay", false);
  tree.set(kSettings + "/MaximumIterations", 8);
  tree.set(kSettings + "/MinimumIterations", 2);
  tree.set(kSettings + "/AnalysisControl/MeshImportOnInitialization", false);
  tree.set(kSettings + "/OutputControl/Results/Option", "EveryStep");
  tree.set(kSettings + "/OutputControl/AsciiOutput/Option", "EveryIteration");
  tree.set(kSettings + "/OutputControl/AsciiOutput/Format", "Tabular");
  // SideOneReferenceFrame below refers to this frame by the name Rotating, and SideTwoInstancing
  // refers to the next entry by the name Blades.
  tree.set(kSettings + "/Library/ReferenceFrame/Rotating/Origin", std::vector<double>{0, 0, 1});
  tree.set(kSettings + "/Library/Instancing/Blades/InstanceNames", Names{"Blade 1", "Blade 2"});

  tree.set(kFluid + "/DisplayName", "Flow");
  tree.set(kFluid + "/ParticipantType", "BROSK");
  tree.set(kFluid + "/ParticipantAnalysisType", "Transient");
  tree.set(kFluid + "/UseNewAPIs", true);
  tree.set(kWall + "/DisplayName", "Wall");
  tree.set(kWall + "/Topology", "Surface");
  tree.set(kWall + "/RegionDiscretizationType", "Point Cloud Region");
  // This is the variable that the Displacement transfer delivers to side One, so the name must
  // match its TargetVariable.
  tree.set(kWall + "/InputVariables", Names{"displacement"});
  tree.set(kForceVariable + "/DisplayName", "Force");
  tree.set(kForceVariable + "/QuantityType", "Force");
  tree.set(kForceVariable + "/Location", "Element");
  tree.set(kForceVariable + "/TensorType", "Vector");
  tree.set(kForceVariable + "/DataType", "Complex");
  tree.set(kForceVariable + "/IsExtensive", true);
  // The space belongs to the attribute's name; it does not separate two path levels.
  tree.set(kForceVariable + "/Attribute/Harmonic Index/IntegerValue", 2);
  tree.set(kForceVariable + "/InitialScalarValue", 0.5);

  tree.set(kStructure + "/DisplayName", "Flap");
  tree.set(kStructure + "/ParticipantType", "TARVEN");
  tree.set(kStructure + "/ParticipantAnalysisType", "Transient");
  tree.set(kStructure + "/UseNewAPIs", false);
  tree.set(kStructure + "/Region/FSIN_1/Topology", "Surface");
  // A steady ULMO participant leaves the mesh import to its setting.
  tree.set(kThermal + "/ParticipantType", "ULMO");
  // No interface side names this participant. It works together with MeshImportOnInitialization,
  // written as false above.
  tree.set(kThermal + "/ParticipantAnalysisType", "Steady");

  tree.set(kInterface + "/DisplayName", "Flap interface");
  tree.set(kInterface + "/SideOneParticipant", "Fluid");
  // The entry must equal the last part of kWall, as FSIN_1 must equal the region written under
  // kStructure.
  tree.set(kInterface + "/SideOneRegions", Names{"wall"});
  tree.set(kInterface + "/SideTwoParticipant", "Structure");
  tree.set(kInterface + "/SideTwoRegions", Names{"FSIN_1"});
  tree.set(kInterface + "/SideOneReferenceFrame", "Rotating");
  tree.set(kInterface + "/SideTwoInstancing", "Blades");
  tree.set(kMappingControl + "/FaceAlignment", "SameOrientation");
  tree.set(kMappingControl + "/PoorIntersectionThreshold", 0.25);
  tree.set(kMappingControl + "/StopIfPoorIntersection", true);
  tree.set(kMappingControl + "/ConservativeIntensive", "On");

  tree.set(kForce + "/Suppress", false);
  tree.set(kForce + "/DisplayName", "Force");
  // Side Two is Structure, so the source is Fluid, and SourceVariable names the variable stored at
  // kForceVariable.
  tree.set(kForce + "/TargetSide", "Two");
  tree.set(kForce + "/TargetVariable", "FDNS");
  tree.set(kForce + "/SourceVariable", "force");
  tree.set(kForce + "/ConvergenceTarget", 0.01);
  tree.set(kForce + "/RampingOption", "Linear");
  tree.set(kForce + "/RelaxationFactor", 0.75);
  tree.set(kForce + "/Stabilization/Option", "Quasi-Newton");
  tree.set(kForce + "/Stabilization/CoupleWithGlobalStabilization", false);
  tree.set(kForce + "/MappingType", "Conservative");
  tree.set(kForce + "/UnmappedValueOption", "Average");

  tree.set(kDisplacement + "/Suppress", false);
  // The opposite direction to Force: Structure is the source here and Fluid the target.
  tree.set(kDisplacement + "/TargetSide", "One");
  tree.set(kDisplacement + "/TargetVariable", "displacement");
  tree.set(kDisplacement + "/SourceVariable", "INCD");
  tree.set(kDisplacement + "/Option", "UsingExpression");
  tree.set(kDisplacement + "/DisplacementType", "Incremental");
}

}  // namespace cosim::testing
