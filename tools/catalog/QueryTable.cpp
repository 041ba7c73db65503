// The table of the 71 queries. The default keys repeat the places of the optional settings
// in the tree, so that a report can tell an effective setting from one that was written.

#include <string>
#include <vector>

#include "QueryAdapters.h"
#include "QueryCatalog.h"
#include "cosim/CosimulationSettings.h"

namespace cosim::catalog {

namespace {

using K = ArgumentKind;

// For settings with one place in the whole tree, so the arguments are ignored. The key is moved
// into the closure, which lets the rule outlive this call. If an answer is given, isDefaultAnswer
// requires the actual answer to equal it as well as the key to be absent; without one, the absent
// key decides. The null third member means the rule applies to all arguments.
DefaultRule fixedKey(std::string key, std::optional<Answer> answer = std::nullopt) {
  return {[key = std::move(key)](const Arguments&) { return key; }, std::move(answer), nullptr};
}

// Arguments: participant. Only the two types that can switch read "UseNewAPIs".
DefaultRule programmingInterfaceKey() {
  // Two rows share this rule, one asking for the new and one for the old interfaces, so no single
  // expected answer is given and the absent key decides. For a participant of another type the
  // condition below is false, and its answer is not reported as a default even though the key is
  // absent: the type settled it, not a missing setting.
  return {[](const Arguments& a) { return kParticipantRoot + a[0] + "/UseNewAPIs"; }, std::nullopt,
          [](const Arguments& a) {
            // isDefaultAnswer calls this before it looks for the key. It reads the tree itself, so
            // a failure to get the type leaves isDefaultAnswer as an exception and not as false.
            const ParticipantType type = getParticipantType(a[0]);
            return type == ParticipantType::TARVEN || type == ParticipantType::BROSK;
          }};
}

// Arguments: participant.
DefaultRule participantKey(std::string suffix, std::optional<Answer> answer) {
  // The helper puts the slash before the suffix, so a row passes "Region" and not "/Region". The
  // root is joined straight to the name and has to bring its own separator. For a participant "P"
  // the key is the root followed by "P/Region". Here that is a directory and not a value:
  // existence is all that gets tested, so a Region directory that is present but empty is not a
  // default.
  return {[suffix = std::move(suffix)](const Arguments& a) {
            return kParticipantRoot + a[0] + "/" + suffix;
          },
          std::move(answer), nullptr};
}

// Arguments: participant, variable.
DefaultRule variableKey(std::string suffix, std::optional<Answer> answer) {
  // The suffix may itself be a path: for participant "P" and variable "T" the harmonic index is
  // looked for under "P/Variable/T/Attribute/Harmonic Index". The two Location rows show why the
  // key is tested besides the answer: false from isVariableOnNodes is a default if Location is
  // absent, but not if a stored location caused it.
  return {[suffix = std::move(suffix)](const Arguments& a) {
            return kParticipantRoot + a[0] + "/Variable/" + a[1] + "/" + suffix;
          },
          std::move(answer), nullptr};
}

// Arguments: interface, side.
DefaultRule sideKey(std::string suffix, std::optional<Answer> answer) {
  // Unlike the other helpers, this one puts no slash before the suffix, because the side is part
  // of the setting's name: side One with "ReferenceFrame" gives "SideOneReferenceFrame", directly
  // below the interface. Adding a slash would look for a directory that the setting does not use,
  // and each answer equal to the default would then pass as unwritten.
  return {[suffix = std::move(suffix)](const Arguments& a) {
            // The key needs the word used in the tree, whatever spelling the argument had, so the
            // text is parsed first. An argument that parses to 2 leads to "SideTwo". A number
            // other than 1 or 2 has no word, and the argument's own text goes into the key. Text
            // that cannot be read as a side makes this throw ArgumentError.
            const int side = parseSide(a[1]);
            const std::string sideText = side == 1 ? "One" : side == 2 ? "Two" : a[1];
            return kInterfaceRoot + a[0] + "/Side" + sideText + suffix;
          },
          std::move(answer), nullptr};
}

// Arguments: interface, transfer.
DefaultRule transferKey(std::string suffix, std::optional<Answer> answer) {
  // The stored key matters here even when the getter did not read it. In an optimized one-way
  // coupling getStabilizationOption answers None whatever is stored. With "Quasi-Newton" written
  // in the tree, that None equals the default answer, but the key exists, so isDefaultAnswer gives
  // false. The two rows on "Stabilization/Option" share the key and differ in the answer, None for
  // one and false for the other.
  return {[suffix = std::move(suffix)](const Arguments& a) {
            return kInterfaceRoot + a[0] + "/DataTransfer/" + a[1] + "/" + suffix;
          },
          std::move(answer), nullptr};
}

// Arguments: interface, transfer; the setting belongs to the interface and is read for a
// conservative transfer only. Its default answer depends on the interface's follower
// forces, so the key alone decides.
DefaultRule conservativeIntensiveKey() {
  // The transfer name is not part of the key; it serves only the condition below, which reads the
  // mapping type. Without the setting, a conservative transfer answers true if the interface has a
  // follower force and false if not, and both count as defaults. A profile preserving transfer
  // answers false because of its type, so the condition keeps that from being reported as a
  // default. A transfer without a mapping type makes the condition throw.
  return {
      [](const Arguments& a) {
        return kInterfaceRoot + a[0] + "/MappingControl/ConservativeIntensive";
      },
      std::nullopt,
      [](const Arguments& a) { return getMappingType(a[0], a[1]) == MappingType::Conservative; }};
}

// Gives an enumeration default the same Answer form as a query's result, because isDefaultAnswer
// compares the two with ==.
Answer named(Enumeration value) { return value; }

// The two getRegionDiscretization overloads.
using RegionDiscretizationOfRegion = vorn::RegionDiscretizationType (*)(const std::string&,
                                                                        const std::string&);
using RegionDiscretizationOfSide = vorn::RegionDiscretizationType (*)(const std::string&,
                                                                      vorn::InterfaceSide);

// Each row ties a name to a function, its argument kinds and, where an absent key has a default,
// the rule for it. The kinds have to follow the order of the function's parameters, since the
// rules pick arguments by position. Settings that throw when absent, such as the mapping type or
// the relaxation factor, have no rule. A name may occur twice if the kinds differ; the casts then
// select the overload, as its address alone would be ambiguous. Row order breaks ties in
// resolveQuery and closestQueryNames.
std::vector<Query> buildTable() {
  // A named vector fixes the type of the default as a list of names, which empty braces inside
  // Answer would leave open. It is shared by the rows whose missing directory means an empty list.
  const std::vector<std::string> noNames;
  return {
      // Analysis type and stepping.
      makeQuery("getAnalysisType", &getAnalysisType, {}),
      makeQuery("isSteady", &isSteady, {}),
      makeQuery("isTransient", &isTransient, {}),
      makeQuery("isEndTimeBased", &isEndTimeBased, {}),
      makeQuery("getEndTime", &getEndTime, {}),
      makeQuery("getNumberOfSteps", &getNumberOfSteps, {}),
      makeQuery("isIterationsOnly", &isIterationsOnly, {}),
      makeQuery("isOptimizedOneWay", &isOptimizedOneWay, {}),
      // Iteration limits and server transfers.
      makeQuery("allServerTransfers", &allServerTransfers, {}),
      makeQuery("getMaximumIterations", &getMaximumIterations, {}),
      makeQuery("getMinimumIterations", &getMinimumIterations, {}),
      // Output control.
      makeQuery("getResultsOption", &getResultsOption, {},
                fixedKey("/Settings/OutputControl/Results/Option",
                         named(enumerationOf(ResultsOption::ProgramControlled)))),
      makeQuery("getAsciiOutputOption", &getAsciiOutputOption, {},
                fixedKey("/Settings/OutputControl/AsciiOutput/Option",
                         named(enumerationOf(ResultsOption::Off)))),
      makeQuery(
          "getAsciiOutputFormat", &getAsciiOutputFormat, {},
          fixedKey("/Settings/OutputControl/AsciiOutput/Format", Answer(std::string("Orkt")))),
      // Mesh import on initialization.
      makeQuery("isMeshImportOnInitialization", &isMeshImportOnInitialization, {},
                fixedKey("/Settings/AnalysisControl/MeshImportOnInitialization", Answer(true))),
      // Participants.
      makeQuery("getParticipantNames", &getParticipantNames, {}),
      makeQuery("getParticipantDisplayName", &getParticipantDisplayName, {K::Participant}),
      makeQuery("getParticipantType", &getParticipantType, {K::Participant}),
      makeQuery("getParticipantAnalysisType", &getParticipantAnalysisType, {K::Participant}),
      makeQuery("getParticipantRegionNames", &getParticipantRegionNames, {K::Participant},
                participantKey("Region", Answer(noNames))),
      makeQuery("isServerParticipant", &isServerParticipant, {K::ParticipantType}),
      makeQuery("isFMU", &isFMU, {K::Participant}),
      makeQuery("isTarvenOrBroskAndUsingNewAPIs", &isTarvenOrBroskAndUsingNewAPIs, {K::Participant},
                programmingInterfaceKey()),
      makeQuery("isTarvenOrBroskAndUsingOldAPIs", &isTarvenOrBroskAndUsingOldAPIs, {K::Participant},
                programmingInterfaceKey()),
      // Regions.
      makeQuery("getRegionDisplayName", &getRegionDisplayName, {K::Participant, K::Region}),
      makeQuery("getRegionTopology", &getRegionTopology, {K::Participant, K::Region}),
      makeQuery("getRegionDiscretization",
                static_cast<RegionDiscretizationOfRegion>(&getRegionDiscretization),
                {K::Participant, K::Region}),
      // Variables.
      makeQuery("getVariableDisplayName", &getVariableDisplayName, {K::Participant, K::Variable}),
      makeQuery("getQuantityType", &getQuantityType, {K::Participant, K::Variable}),
      makeQuery("getLocation", &getLocation, {K::Participant, K::Variable}),
      makeQuery("isVariableOnNodes", &isVariableOnNodes, {K::Participant, K::Variable},
                variableKey("Location", Answer(false))),
      makeQuery("isVariableOnElements", &isVariableOnElements, {K::Participant, K::Variable},
                variableKey("Location", Answer(false))),
      makeQuery("getTensorType", &getTensorType, {K::Participant, K::Variable},
                variableKey("TensorType", named(enumerationOf(vorn::TensorType::Scalar)))),
      makeQuery("getDataType", &getDataType, {K::Participant, K::Variable},
                variableKey("DataType", named(enumerationOf(DataType::Real)))),
      makeQuery("isExtensive", &isExtensive, {K::Participant, K::Variable},
                variableKey("IsExtensive", Answer(false))),
      makeQuery("getHarmonicIndex", &getHarmonicIndex, {K::Participant, K::Variable},
                variableKey("Attribute/Harmonic Index", Answer(0))),
      makeQuery("getInitialScalarValue", &getInitialScalarValue, {K::Participant, K::Variable}),
      makeQuery("getInputVariableNames", &getInputVariableNames, {K::Participant, K::Region}),
      // Interfaces.
      makeQuery("getInterfaceNames", &getInterfaceNames, {}),
      makeQuery("getInterfaceDisplayName", &getInterfaceDisplayName, {K::Interface}),
      makeQuery("getParticipantName", &getParticipantName, {K::Interface, K::Side}),
      makeQuery("getRegionNames", &getRegionNames, {K::Interface, K::Side}),
      makeQuery("getTopology", &getTopology, {K::Interface, K::Side}),
      makeQuery("getRegionDiscretization",
                static_cast<RegionDiscretizationOfSide>(&getRegionDiscretization),
                {K::Interface, K::Side}),
      makeQuery("isServerInterface", &isServerInterface, {K::Interface}),
      // Mapping control, reference frames and instancing.
      makeQuery("getFaceAlignment", &getFaceAlignment, {K::Interface}),
      makeQuery("getPoorIntersectionThreshold", &getPoorIntersectionThreshold, {K::Interface}),
      makeQuery("getStopIfPoorIntersection", &getStopIfPoorIntersection, {K::Interface}),
      makeQuery("getReferenceFrameForInterfaceSide", &getReferenceFrameForInterfaceSide,
                {K::Interface, K::Side},
                sideKey("ReferenceFrame", Answer(std::string("GlobalReferenceFrame")))),
      makeQuery("getInstancingForInterfaceSide", &getInstancingForInterfaceSide,
                {K::Interface, K::Side}, sideKey("Instancing", Answer(std::string()))),
      makeQuery("getReferenceFrameNames", &getReferenceFrameNames, {},
                fixedKey("/Settings/Library/ReferenceFrame", Answer(noNames))),
      makeQuery("getInstancingNames", &getInstancingNames, {},
                fixedKey("/Settings/Library/Instancing", Answer(noNames))),
      makeQuery("getInstancingInstanceNames", &getInstancingInstanceNames, {K::Instancing}),
      // Transfer listing and identity.
      makeQuery("getTransferNames", &getTransferNames, {K::Interface}),
      makeQuery("getTransferDisplayName", &getTransferDisplayName, {K::Interface, K::Transfer}),
      makeQuery("getTargetSide", &getTargetSide, {K::Interface, K::Transfer}),
      makeQuery("getSourceSide", &getSourceSide, {K::Interface, K::Transfer}),
      makeQuery("getVariableName", &getVariableName, {K::Interface, K::Transfer, K::Side}),
      makeQuery("isTransferExpression", &isTransferExpression, {K::Interface, K::Transfer},
                transferKey("Option", Answer(false))),
      makeQuery("isDisplacementTransfer", &isDisplacementTransfer, {K::Interface, K::Transfer},
                transferKey("DisplacementType", Answer(false))),
      makeQuery("isFollowerForce", &isFollowerForce, {K::Interface, K::Transfer}),
      makeQuery("hasFollowerForce", &hasFollowerForce, {K::Interface}),
      // Transfer convergence and stabilization.
      makeQuery("getConvergenceTarget", &getConvergenceTarget, {K::Interface, K::Transfer}),
      makeQuery("getRampingOption", &getRampingOption, {K::Interface, K::Transfer},
                transferKey("RampingOption", named(enumerationOf(RampingOption::None)))),
      makeQuery("getRelaxationFactor", &getRelaxationFactor, {K::Interface, K::Transfer}),
      makeQuery(
          "getStabilizationOption", &getStabilizationOption, {K::Interface, K::Transfer},
          transferKey("Stabilization/Option", named(enumerationOf(StabilizationOption::None)))),
      makeQuery("isQuasiNewton", &isQuasiNewton, {K::Interface, K::Transfer},
                transferKey("Stabilization/Option", Answer(false))),
      makeQuery("isCoupledStabilization", &isCoupledStabilization, {K::Interface, K::Transfer},
                transferKey("Stabilization/CoupleWithGlobalStabilization", Answer(true))),
      // Transfer mapping options.
      makeQuery("getMappingType", &getMappingType, {K::Interface, K::Transfer}),
      makeQuery("getUnmappedValueOption", &getUnmappedValueOption, {K::Interface, K::Transfer},
                transferKey("UnmappedValueOption",
                            named(enumerationOf(UnmappedValueOption::NearestValue)))),
      makeQuery("isConservativeIntensiveMapping", &isConservativeIntensiveMapping,
                {K::Interface, K::Transfer}, conservativeIntensiveKey()),
  };
}

}  // namespace

// The reference stays valid until the program ends, and findQueries, findQuery and resolveQuery
// hand out pointers to its elements. The table must therefore stay unchanged once built: adding a
// row later could move the elements and leave those pointers dangling.
const std::vector<Query>& queries() {
  // Built on the first call and not at program start, so code that runs during static
  // initialisation in another source file can use it too. The language guarantees a single
  // initialisation even if several threads arrive at once; should buildTable throw, the next call
  // tries again.
  static const std::vector<Query> table = buildTable();
  return table;
}

}  // namespace cosim::catalog
