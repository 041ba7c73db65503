// The table of every key the queries read. Accepted setting strings come from the
// enumeration tables of the query headers, so that they are written in one place only.

#include <array>
#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string_view>
#include <vector>

#include "cosim/Analysis.h"
#include "cosim/Interfaces.h"
#include "cosim/MappingControl.h"
#include "cosim/OutputControl.h"
#include "cosim/Participants.h"
#include "cosim/Regions.h"
#include "cosim/SettingString.h"
#include "cosim/SettingsCatalogue.h"
#include "cosim/TransferMapping.h"
#include "cosim/TransferStabilization.h"
#include "cosim/Variables.h"

namespace cosim::settings {

namespace {

using G = KeyGroup;
using V = ValueKind;
using Queries = std::vector<std::string_view>;

template <class Enum, std::size_t N>
std::vector<std::string_view> textsOf(const std::array<SettingString<Enum>, N>& table) {
  std::vector<std::string_view> texts;
  texts.reserve(N);
  for (const SettingString<Enum>& entry : table) texts.emplace_back(entry.text);
  return texts;
}

// The entries of "table" for the enumerators in "only", in the table's order.
template <class Enum, std::size_t N>
std::vector<std::string_view> textsOf(const std::array<SettingString<Enum>, N>& table,
                                      std::initializer_list<Enum> only) {
  std::vector<std::string_view> texts;
  for (const SettingString<Enum>& entry : table) {
    for (const Enum value : only) {
      if (entry.value == value) texts.emplace_back(entry.text);
    }
  }
  return texts;
}

// A condition that no setting decides.
ReadCondition onlyWhen(std::string_view text) { return {text, {}}; }

const ReadCondition kAlways{};
// A key whose value is not a setting string, or any string.
const std::vector<std::string_view> kFreeText;

const SettingTest kTransientTest{"/Settings/AnalysisType", "\"Transient\"", true};
const SettingTest kNotOneWayTest{"/Settings/IsOptimizedOneWay", "false", true};
// The listing of an interface's transfers leaves out the suppressed ones.
const SettingTest kNotSuppressedTest{
    "/Settings/CouplingInterface/{interface}/DataTransfer/{transfer}/Suppress", "true", false};
const SettingTest kNotExpressionTest{
    "/Settings/CouplingInterface/{interface}/DataTransfer/{transfer}/Option", "\"UsingExpression\"",
    false};

const SettingTest kEndTimeBasedTest{"/Settings/EndTimeBased", "true", true};

const ReadCondition kTransient{"read only for a transient analysis", {kTransientTest}};
const ReadCondition kIterationLimit = onlyWhen(
    "read only when some interface has no server participant and the analysis is not an "
    "optimized one-way analysis");
const ReadCondition kInHarmonicIndex =
    onlyWhen("read only when the variable has an \"Attribute/Harmonic Index\" directory");
const ReadCondition kInTransfer{"not read for a suppressed transfer", {kNotSuppressedTest}};
const ReadCondition kInTransferNotOneWay{
    "not read for a suppressed transfer nor in an optimized one-way analysis",
    {kNotSuppressedTest, kNotOneWayTest}};
const ReadCondition kInTransferNotExpression{
    "not read for a suppressed transfer nor for an expression transfer",
    {kNotSuppressedTest, kNotExpressionTest}};

// An analysis that ends at its end time needs one after its start.
const SensibleValues kPositiveEndTime{
    0.0, true, std::nullopt,        false,
    0,   true, {kEndTimeBasedTest}, "the analysis ends before its first time step"};
const SensibleValues kSomeIterations{1.0, false, std::nullopt, false,
                                     0,   false, {},           "a step runs no coupling iteration"};
// A side's topology and discretization are those of its first region.
const SensibleValues kSomeRegion{std::nullopt,
                                 false,
                                 std::nullopt,
                                 false,
                                 1,
                                 true,
                                 {},
                                 "the side couples no region, and its topology and "
                                 "discretization cannot be told"};

std::vector<SettingKey> analysisKeys() {
  return {
      {G::Analysis, "/Settings/AnalysisType", V::String, true, "", "error", kAlways,
       textsOf(kAnalysisTypeSettings), false, "\"Transient\"", "Steady or transient analysis.",
       Queries{"getAnalysisType", "isSteady", "isTransient", "isEndTimeBased"}},
      {G::Analysis, "/Settings/EndTimeBased", V::Bool, true, "", "error", kTransient, kFreeText,
       false, "true", "A transient run ends at its end time rather than after its number of steps.",
       Queries{"isEndTimeBased"}},
      {G::Analysis, "/Settings/EndTime", V::Double, true, "", "error", kTransient, kFreeText, false,
       "0.5", "End time of the analysis.", Queries{"getEndTime"}, kPositiveEndTime},
      {G::Analysis, "/Settings/NumberOfSteps", V::Int, true, "", "error", kTransient, kFreeText,
       false, "500", "Number of steps of the analysis.", Queries{"getNumberOfSteps"}},
      {G::Analysis, "/Settings/IterationsOnly", V::Bool, true, "", "error", kAlways, kFreeText,
       false, "false", "Only coupling iterations are run.", Queries{"isIterationsOnly"}},
      {G::Analysis, "/Settings/IsOptimizedOneWay", V::Bool, true, "", "error", kAlways, kFreeText,
       false, "false",
       "An optimized one-way coupling: one iteration, transfers neither ramped, relaxed nor "
       "stabilised.",
       Queries{"isOptimizedOneWay", "getMaximumIterations", "getMinimumIterations",
               "getRampingOption", "getRelaxationFactor", "getStabilizationOption"}},
      {G::Analysis, "/Settings/MaximumIterations", V::Int, true, "", "error", kIterationLimit,
       kFreeText, false, "10", "Largest number of coupling iterations in a step.",
       Queries{"getMaximumIterations"}, kSomeIterations},
      {G::Analysis, "/Settings/MinimumIterations", V::Int, true, "", "error", kIterationLimit,
       kFreeText, false, "1", "Smallest number of coupling iterations in a step.",
       Queries{"getMinimumIterations"}},
      {G::Analysis, "/Settings/AnalysisControl/MeshImportOnInitialization", V::Bool, false, "true",
       "true", onlyWhen("overridden to false by a ULMO participant with a transient analysis"),
       kFreeText, false, "true", "Meshes are imported when the coupled analysis is initialised.",
       Queries{"isMeshImportOnInitialization"}},
  };
}

std::vector<SettingKey> outputKeys() {
  return {
      {G::Output, "/Settings/OutputControl/Results/Option", V::String, false,
       "\"ProgramControlled\"", "ProgramControlled", kAlways, textsOf(kResultsOptionSettings),
       false, "\"EveryStep\"", "When results are written.", Queries{"getResultsOption"}},
      {G::Output, "/Settings/OutputControl/AsciiOutput/Option", V::String, false, "\"Off\"", "Off",
       kAlways,
       textsOf(kResultsOptionSettings,
               {ResultsOption::Off, ResultsOption::EveryStep, ResultsOption::EveryIteration}),
       false, "\"EveryStep\"", "Whether and when ASCII output is written.",
       Queries{"getAsciiOutputOption"}},
      {G::Output, "/Settings/OutputControl/AsciiOutput/Format", V::String, false, "\"Orkt\"",
       "\"Orkt\"", kAlways, kFreeText, false, "\"Orkt\"", "Format of the ASCII output, by name.",
       Queries{"getAsciiOutputFormat"}},
  };
}

std::vector<SettingKey> libraryKeys() {
  return {
      {G::Library, "/Settings/Library/ReferenceFrame", V::Listing, false, "", "no reference frames",
       kAlways, kFreeText, false, "{}",
       "The reference frames, one directory each; \"GlobalReferenceFrame\" is always defined.",
       Queries{"getReferenceFrameNames"}},
      {G::Library, "/Settings/Library/Instancing", V::Listing, false, "", "no instancings", kAlways,
       kFreeText, false, "{}", "The instancings, one directory each.",
       Queries{"getInstancingNames"}},
      {G::Library, "/Settings/Library/Instancing/{instancing}/InstanceNames", V::StringList, true,
       "", "error", kAlways, kFreeText, false, "[\"Blade 1\", \"Blade 2\"]",
       "Names of the instances of the instancing.", Queries{"getInstancingInstanceNames"}},
  };
}

std::vector<SettingKey> participantKeys() {
  return {
      {G::Participant, "/Settings/CouplingParticipant", V::Listing, false, "", "no participants",
       kAlways, kFreeText, false, "{}", "The coupling participants, one directory each.",
       Queries{"getParticipantNames", "isMeshImportOnInitialization"}},
      {G::Participant, "/Settings/CouplingParticipant/{participant}/DisplayName", V::String, true,
       "", "error", kAlways, kFreeText, false, "\"Flow around the flap\"",
       "Name of the participant for display.", Queries{"getParticipantDisplayName"}},
      {G::Participant, "/Settings/CouplingParticipant/{participant}/ParticipantType", V::String,
       true, "", "error", kAlways, textsOf(kParticipantTypeSettings), false, "\"BROSK\"",
       "Type code of the participant; 8 to 10 are servers.",
       Queries{"getParticipantType", "isFMU", "isTarvenOrBroskAndUsingNewAPIs",
               "isTarvenOrBroskAndUsingOldAPIs", "isServerInterface",
               "isMeshImportOnInitialization"}},
      {G::Participant, "/Settings/CouplingParticipant/{participant}/ParticipantAnalysisType",
       V::String, true, "", "error", kAlways, textsOf(kAnalysisTypeSettings), false,
       "\"Transient\"", "Steady or transient analysis of the participant itself.",
       Queries{"getParticipantAnalysisType", "isMeshImportOnInitialization"}},
      {G::Participant, "/Settings/CouplingParticipant/{participant}/UseNewAPIs", V::Bool, false,
       "false", "false: the participant uses the old programming interfaces",
       onlyWhen("read only for the types TARVEN and BROSK"), kFreeText, false, "true",
       "The participant uses the new programming interfaces.",
       Queries{"isTarvenOrBroskAndUsingNewAPIs", "isTarvenOrBroskAndUsingOldAPIs"}},
      {G::Participant, "/Settings/CouplingParticipant/{participant}/Region", V::Listing, false, "",
       "no regions", kAlways, kFreeText, false, "{}",
       "The participant's regions, one directory each.", Queries{"getParticipantRegionNames"}},
  };
}

std::vector<SettingKey> regionKeys() {
  return {
      {G::Region, "/Settings/CouplingParticipant/{participant}/Region/{region}/DisplayName",
       V::String, true, "", "error", kAlways, kFreeText, false, "\"Flap wall\"",
       "Name of the region for display.", Queries{"getRegionDisplayName"}},
      {G::Region, "/Settings/CouplingParticipant/{participant}/Region/{region}/Topology", V::String,
       true, "", "error", kAlways, textsOf(kTopologySettings), false, "\"Surface\"",
       "Whether the region is a surface or a volume.", Queries{"getRegionTopology", "getTopology"}},
      {G::Region,
       "/Settings/CouplingParticipant/{participant}/Region/{region}/RegionDiscretizationType",
       V::String, true, "", "error", kAlways, textsOf(kRegionDiscretizationSettings), false,
       "\"Mesh Region\"", "Whether the region is a mesh or a point cloud.",
       Queries{"getRegionDiscretization"}},
      {G::Region, "/Settings/CouplingParticipant/{participant}/Region/{region}/InputVariables",
       V::StringList, true, "", "error", kAlways, kFreeText, false, "[\"displacement\"]",
       "Variables of the participant that the region receives.", Queries{"getInputVariableNames"}},
  };
}

std::vector<SettingKey> variableKeys() {
  return {
      {G::Variable, "/Settings/CouplingParticipant/{participant}/Variable/{variable}/DisplayName",
       V::String, true, "", "error", kAlways, kFreeText, false, "\"Force\"",
       "Name of the variable for display.", Queries{"getVariableDisplayName"}},
      {G::Variable, "/Settings/CouplingParticipant/{participant}/Variable/{variable}/QuantityType",
       V::String, true, "", "error: \"getQuantityType: quantity type missing.\"", kAlways,
       textsOf(kQuantityTypeSettings), false, "\"Force\"", "Physical quantity of the variable.",
       Queries{"getQuantityType"}},
      {G::Variable, "/Settings/CouplingParticipant/{participant}/Variable/{variable}/Location",
       V::String, true, "", "error for getLocation; false for the two location flags", kAlways,
       textsOf(kLocationSettings), false, "\"Node\"",
       "Whether the variable sits on nodes or on elements.",
       Queries{"getLocation", "isVariableOnNodes", "isVariableOnElements"}},
      {G::Variable, "/Settings/CouplingParticipant/{participant}/Variable/{variable}/TensorType",
       V::String, false, "\"Scalar\"", "Scalar", kAlways, textsOf(kTensorTypeSettings), false,
       "\"Vector\"", "Whether the variable is a scalar or a vector.", Queries{"getTensorType"}},
      {G::Variable, "/Settings/CouplingParticipant/{participant}/Variable/{variable}/DataType",
       V::String, false, "\"Real\"", "Real", kAlways, textsOf(kDataTypeSettings), false, "\"Real\"",
       "Data type of the variable's values.", Queries{"getDataType"}},
      {G::Variable, "/Settings/CouplingParticipant/{participant}/Variable/{variable}/IsExtensive",
       V::Bool, false, "false", "false", kAlways, kFreeText, false, "true",
       "The variable is extensive: it scales with the size of the region.", Queries{"isExtensive"}},
      {G::Variable,
       "/Settings/CouplingParticipant/{participant}/Variable/{variable}/Attribute/Harmonic Index",
       V::Presence, false, "", "harmonic index 0", kAlways, kFreeText, false,
       "{\"IntegerValue\": 1}", "Present when the variable has a harmonic index.",
       Queries{"getHarmonicIndex"}},
      {G::Variable,
       "/Settings/CouplingParticipant/{participant}/Variable/{variable}/Attribute/Harmonic "
       "Index/IntegerValue",
       V::Int, true, "", "error", kInHarmonicIndex, kFreeText, false, "1",
       "Harmonic index of the variable.", Queries{"getHarmonicIndex"}},
      {G::Variable,
       "/Settings/CouplingParticipant/{participant}/Variable/{variable}/InitialScalarValue",
       V::Double, true, "", "error", kAlways, kFreeText, false, "0.0",
       "Value of the variable before the first transfer.", Queries{"getInitialScalarValue"}},
  };
}

std::vector<SettingKey> interfaceKeys() {
  return {
      {G::Interface, "/Settings/CouplingInterface", V::Listing, false, "", "no interfaces", kAlways,
       kFreeText, false, "{}", "The coupling interfaces, one directory each.",
       Queries{"getInterfaceNames", "allServerTransfers"}},
      {G::Interface, "/Settings/CouplingInterface/{interface}/DisplayName", V::String, true, "",
       "error", kAlways, kFreeText, false, "\"Flap interface\"",
       "Name of the interface for display.", Queries{"getInterfaceDisplayName"}},
      {G::Interface, "/Settings/CouplingInterface/{interface}/Side{Side}Participant", V::String,
       true, "", "error", kAlways, kFreeText, false, "\"Fluid\"",
       "Name of the participant on this side of the interface.",
       Queries{"getParticipantName", "isServerInterface", "getTopology",
               "getRegionDiscretization"}},
      {G::Interface, "/Settings/CouplingInterface/{interface}/Side{Side}Regions", V::StringList,
       true, "", "error", kAlways, kFreeText, false, "[\"flap-wall\"]",
       "Regions of that participant on this side, the first one first.",
       Queries{"getRegionNames", "getTopology", "getRegionDiscretization"}, kSomeRegion},
      {G::Interface, "/Settings/CouplingInterface/{interface}/Side{Side}ReferenceFrame", V::String,
       false, "\"GlobalReferenceFrame\"", "\"GlobalReferenceFrame\"", kAlways, kFreeText, false,
       "\"GlobalReferenceFrame\"",
       "Reference frame of this side, by its name in the settings library.",
       Queries{"getReferenceFrameForInterfaceSide"}},
      {G::Interface, "/Settings/CouplingInterface/{interface}/Side{Side}Instancing", V::String,
       false, "\"\"", "the empty string: no instancing", kAlways, kFreeText, false, "\"Blades\"",
       "Instancing of this side, by its name in the settings library.",
       Queries{"getInstancingForInterfaceSide"}},
      {G::Interface, "/Settings/CouplingInterface/{interface}/MappingControl/FaceAlignment",
       V::String, true, "", "error", kAlways, textsOf(kFaceAlignmentSettings), true,
       "\"ProgramControlled\"",
       "How the faces of the two sides are aligned; another string reads as unrecognised (0).",
       Queries{"getFaceAlignment"}, std::nullopt, "the run reads it as unrecognized (0)"},
      {G::Interface,
       "/Settings/CouplingInterface/{interface}/MappingControl/PoorIntersectionThreshold",
       V::Double, true, "", "error", kAlways, kFreeText, false, "0.5",
       "Intersection fraction below which the mapping counts as poor.",
       Queries{"getPoorIntersectionThreshold"}},
      {G::Interface,
       "/Settings/CouplingInterface/{interface}/MappingControl/StopIfPoorIntersection", V::Bool,
       true, "", "error", kAlways, kFreeText, false, "true",
       "The analysis stops when the mapping is poor.", Queries{"getStopIfPoorIntersection"}},
      {G::Interface,
       "/Settings/CouplingInterface/{interface}/MappingControl/ConservativeIntensive",
       V::String,
       false,
       "\"ProgramControlled\"",
       "ProgramControlled",
       onlyWhen("read only for a conservative transfer"),
       {"On", "ProgramControlled", "Off"},
       true,
       "\"On\"",
       "Conservative mapping of intensive values: On, ProgramControlled (when a follower force "
       "is transferred), Off; any other string reads as off too.",
       Queries{"isConservativeIntensiveMapping"},
       std::nullopt,
       "the run reads it as off"},
  };
}

std::vector<SettingKey> transferKeys() {
  return {
      {G::Transfer, "/Settings/CouplingInterface/{interface}/DataTransfer", V::Listing, false, "",
       "no transfers", kAlways, kFreeText, false, "{}",
       "The interface's data transfers, one directory each.", Queries{"getTransferNames"}},
      {G::Transfer, "/Settings/CouplingInterface/{interface}/DataTransfer/{transfer}/Suppress",
       V::Bool, true, "", "error: the whole listing fails", kAlways, kFreeText, false, "false",
       "True hides the transfer from the listing.",
       Queries{"getTransferNames", "hasFollowerForce"}},
      {G::Transfer, "/Settings/CouplingInterface/{interface}/DataTransfer/{transfer}/DisplayName",
       V::String, true, "", "error", kInTransfer, kFreeText, false, "\"Force\"",
       "Name of the transfer for display.", Queries{"getTransferDisplayName"}},
      {G::Transfer, "/Settings/CouplingInterface/{interface}/DataTransfer/{transfer}/TargetSide",
       V::String, true, "", "error", kInTransfer, textsOf(kInterfaceSideSettings), false, "\"Two\"",
       "The side of the interface that receives the variable.",
       Queries{"getTargetSide", "getSourceSide", "getVariableName", "isFollowerForce",
               "hasFollowerForce"}},
      {G::Transfer,
       "/Settings/CouplingInterface/{interface}/DataTransfer/{transfer}/TargetVariable", V::String,
       true, "", "error", kInTransfer, kFreeText, false, "\"FDNS\"",
       "The variable on the target side; \"FDNS\" is a follower force.",
       Queries{"getVariableName", "isFollowerForce", "hasFollowerForce"}},
      {G::Transfer,
       "/Settings/CouplingInterface/{interface}/DataTransfer/{transfer}/SourceVariable", V::String,
       true, "", "error", kInTransferNotExpression, kFreeText, false, "\"force\"",
       "The variable on the source side.", Queries{"getVariableName"}},
      {G::Transfer,
       "/Settings/CouplingInterface/{interface}/DataTransfer/{transfer}/Option",
       V::String,
       false,
       "",
       "not an expression transfer",
       kInTransfer,
       {"UsingExpression"},
       true,
       "\"UsingExpression\"",
       "\"UsingExpression\" makes the transfer an expression transfer; any other string does not.",
       Queries{"isTransferExpression", "getVariableName"},
       std::nullopt,
       "the transfer is not an expression transfer"},
      {G::Transfer,
       "/Settings/CouplingInterface/{interface}/DataTransfer/{transfer}/DisplacementType",
       V::Presence, false, "", "not a displacement transfer", kInTransfer, kFreeText, false,
       "\"Incremental\"", "Present for a displacement transfer; its value is not read.",
       Queries{"isDisplacementTransfer"}},
      {G::Transfer,
       "/Settings/CouplingInterface/{interface}/DataTransfer/{transfer}/ConvergenceTarget",
       V::Double, true, "", "error", kInTransfer, kFreeText, false, "0.01",
       "Convergence target of the transfer.", Queries{"getConvergenceTarget"}},
      {G::Transfer, "/Settings/CouplingInterface/{interface}/DataTransfer/{transfer}/RampingOption",
       V::String, false, "\"None\"", "None", kInTransferNotOneWay, textsOf(kRampingOptionSettings),
       false, "\"Linear\"", "How the transferred values are ramped up.",
       Queries{"getRampingOption"}},
      {G::Transfer,
       "/Settings/CouplingInterface/{interface}/DataTransfer/{transfer}/RelaxationFactor",
       V::Double, true, "", "error", kInTransferNotOneWay, kFreeText, false, "1.0",
       "Under-relaxation factor of the transferred values.", Queries{"getRelaxationFactor"}},
      {G::Transfer,
       "/Settings/CouplingInterface/{interface}/DataTransfer/{transfer}/Stabilization/Option",
       V::String, false, "\"None\"", "None", kInTransferNotOneWay,
       textsOf(kStabilizationOptionSettings), false, "\"Quasi-Newton\"",
       "How the transfer is stabilised.", Queries{"getStabilizationOption", "isQuasiNewton"}},
      {G::Transfer,
       "/Settings/CouplingInterface/{interface}/DataTransfer/{transfer}/Stabilization/"
       "CoupleWithGlobalStabilization",
       V::Bool, false, "true", "true", kInTransfer, kFreeText, false, "true",
       "The transfer's stabilisation is coupled with the global one.",
       Queries{"isCoupledStabilization"}},
      {G::Transfer, "/Settings/CouplingInterface/{interface}/DataTransfer/{transfer}/MappingType",
       V::String, true, "", "error", kInTransfer, textsOf(kMappingTypeSettings), false,
       "\"Conservative\"", "Whether the mapping conserves totals or preserves profiles.",
       Queries{"getMappingType", "isConservativeIntensiveMapping"}},
      {G::Transfer,
       "/Settings/CouplingInterface/{interface}/DataTransfer/{transfer}/UnmappedValueOption",
       V::String, false, "\"Nearest Value\"", "Nearest Value", kInTransfer,
       textsOf(kUnmappedValueOptionSettings), false, "\"Extrapolation\"",
       "How target points that receive no mapped value are filled.",
       Queries{"getUnmappedValueOption"}},
  };
}

std::vector<SettingKey> allKeys() {
  std::vector<SettingKey> keys;
  for (auto&& group : {analysisKeys(), outputKeys(), libraryKeys(), participantKeys(), regionKeys(),
                       variableKeys(), interfaceKeys(), transferKeys()}) {
    keys.insert(keys.end(), group.begin(), group.end());
  }
  return keys;
}

}  // namespace

const std::vector<SettingKey>& settingKeys() {
  static const std::vector<SettingKey> keys = allKeys();
  return keys;
}

}  // namespace cosim::settings
