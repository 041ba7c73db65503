// The bad-input matrix: every query of the query table on a complete fluid-structure set-up, and
// for every key that the query reads, the key removed, a value of another type stored there
// and, for setting strings, a string that is not accepted. Each case gives the query's
// default, a store error or the query's own error, and no query changes the tree.

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "CompleteSetup.h"
#include "cosim/SettingsCatalogue.h"
#include "query-table/QueryTable.h"
#include "support/SettingsTest.h"
#include "vorn/Database.h"
#include "vorn/SettingsFile.h"

namespace {

using namespace cosim::testing;  // the complete set-up and its places
using cosim::querytable::Answer;
using cosim::querytable::Arguments;
using cosim::querytable::Enumeration;
using cosim::querytable::Query;
using Names = std::vector<std::string>;

// Stands in for a setting string that no enumeration lists. The expected error texts end with it,
// so the matrix and the value stored by the test have to use this same constant.
const std::string kUnaccepted = "unaccepted";

// What a query call came to. Which field counts depends on the kind: the answer for Answers, the
// message for the other three. The unused one is filled with false or left empty and is not
// compared.
struct Outcome {
  enum class Kind { Answers, NotFound, WrongType, Fails };
  Kind kind;
  Answer answer;
  // The exact message of a query's error; the first line of a store error.
  std::string message;
};

Outcome gives(Answer answer) { return {Outcome::Kind::Answers, std::move(answer), {}}; }
// Expects a query's own error that quotes the offending string at its end: "getLocation:
// unsupported location " becomes "getLocation: unsupported location unaccepted". It fits only the
// case that stores kUnaccepted; an error with a fixed text, such as the one for a missing quantity
// type, is written out as an Outcome.
Outcome fails(const std::string& fixedText) {
  return {Outcome::Kind::Fails, false, fixedText + kUnaccepted};
}
// The error of listing a directory that is not there. It names the full path, while the error of a
// failed find names the handle and what was asked of it.
Outcome noDirectory(const std::string& path) {
  return {Outcome::Kind::NotFound, false, "Exception: NotFound: no such directory at " + path};
}
Outcome notFound(const std::string& message, const std::string& at) {
  return {Outcome::Kind::NotFound, false, "Exception: NotFound: " + message + " at " + at};
}

// Holds both the enumeration's text and its number, so a row fixes the two together.
Answer named(const char* name, int value) { return Enumeration{name, value}; }

// How a query reads a key: through a handle on "handle" ("/" for a handle without a path),
// passing "asked", with find<"type">.
struct Read {
  std::string key;
  // Appears after " at " at the end of a store error. A query that starts to read the same key
  // through another handle changes the message and so needs another Read here.
  std::string handle;
  // The path as passed to find, relative to the handle, and quoted in the error as it was passed.
  std::string asked;
  std::string type;
};

// The key asked for may itself have several levels: "Stabilization/Option" is read through a
// handle on the transfer's directory, and the error then quotes those two levels and not the full
// path.
Read inDirectory(const std::string& directory, const std::string& key, const std::string& type) {
  return {directory + "/" + key, directory, key, type};
}
// With a full path the handle is "/", so a store error repeats the whole key and ends in " at /".
Read byFullKey(const std::string& key, const std::string& type) { return {key, "/", key, type}; }

// The type stored in place of a value: an int for a string, else a string.
std::string otherType(const std::string& type) { return type == "string" ? "int" : "string"; }

// The text is put together from the read: for "Force/Suppress" asked of the transfers' directory
// it is "Exception: NotFound: find: Force/Suppress at " and that directory's path.
Outcome missing(const Read& read) { return notFound("find: " + read.asked, read.handle); }
// Names both the type asked for and the one found. A string key read by its full path gives, for
// example, "Exception: WrongType: find<string>: /Settings/OutputControl/AsciiOutput/Format, found:
// int at /". The type found comes from otherType, which has to agree with what the retyping step
// of the test really stores.
Outcome wrongType(const Read& read) {
  return {Outcome::Kind::WrongType, false,
          "Exception: WrongType: find<" + read.type + ">: " + read.asked +
              ", found: " + otherType(read.type) + " at " + read.handle};
}

// One key that a query reads, with what is expected once it is removed, retyped or given an
// unaccepted string. The last is empty for keys that are not setting strings, such as display
// names, and the test then skips that step. An unaccepted string need not lead to an error: the
// face alignment answers "Unrecognized", and the output format is handed back as it stands.
struct KeyCase {
  std::string key;
  // Decides what takes the value's place: an int for "string", and a string for the rest,
  // "Directory" included.
  std::string storedType;
  Outcome removed;
  Outcome retyped;
  std::optional<Outcome> unaccepted;
};

// A key without a fallback: both its removal and a value of another type come back as store
// errors, built from the same read.
KeyCase required(const Read& read, std::optional<Outcome> unaccepted = std::nullopt) {
  return {read.key, read.type, missing(read), wrongType(read), std::move(unaccepted)};
}
// A key whose absence has an expected outcome of its own, mostly a default. Only removal differs
// from a required key: a value of the wrong type is still a store error and does not fall back to
// the default.
KeyCase optional(const Read& read, Outcome whenAbsent,
                 std::optional<Outcome> unaccepted = std::nullopt) {
  return {read.key, read.type, std::move(whenAbsent), wrongType(read), std::move(unaccepted)};
}
// A directory that a query lists or tests for presence; a string stands in its place.
KeyCase directory(const std::string& path, Outcome whenAbsent, Outcome whenValue) {
  // Both outcomes are passed in because queries treat them differently. For the harmonic index a
  // missing directory answers 0, while a string in its place is a NotFound error.
  return {path, "Directory", std::move(whenAbsent), std::move(whenValue), std::nullopt};
}

struct Row {
  // Must be the exact text that the query table gives for the query, since the query is looked up
  // by it. Several rows may share one signature: getVariableName has a row for an expression
  // transfer and another for a plain one.
  std::string signature;
  Arguments arguments;
  // The answer on the complete set-up before anything is changed. It should differ from the answer
  // expected after a change, or that case could not show that the key was read.
  Answer intact;
  std::vector<KeyCase> keys;
};

// Lets a row add its own reads to a shared list. The first list is taken by value, so the shared
// one may be a temporary; the order decides only the order in which the keys are tried.
std::vector<KeyCase> operator+(std::vector<KeyCase> first, const std::vector<KeyCase>& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

// Reads shared by the queries that call one another.
KeyCase analysisType() {
  // The error names getAnalysisTypeEnum, which converts the string, and not the query that was
  // asked. The same expectation therefore serves getAnalysisType, isSteady, isTransient and
  // isEndTimeBased.
  return required(inDirectory(kSettings, "AnalysisType", "string"),
                  fails("getAnalysisTypeEnum: unsupported analysis type: "));
}
KeyCase optimizedOneWay() { return required(inDirectory(kSettings, "IsOptimizedOneWay", "bool")); }
KeyCase participantType(const std::string& participant) {
  return required(inDirectory(participant, "ParticipantType", "string"),
                  fails("getParticipantTypeEnum: unsupported participant type "));
}
// The side is spliced into the key, so "One" reads "SideOneParticipant". The value is a name
// chosen by the set-up, so there is no unaccepted string to try.
KeyCase sideParticipant(const std::string& side) {
  return required(inDirectory(kInterface, "Side" + side + "Participant", "string"));
}
KeyCase sideRegions(const std::string& side) {
  return required(inDirectory(kInterface, "Side" + side + "Regions", "vector<string>"));
}
// Also read by queries that do not return a side: getVariableName and isFollowerForce need it to
// tell source from target, and so fail with the same error.
KeyCase targetSide(const std::string& transfer) {
  return required(inDirectory(transfer, "TargetSide", "string"),
                  fails("getInterfaceSideEnum: unsupported side "));
}
KeyCase targetVariable(const std::string& transfer) {
  return required(inDirectory(transfer, "TargetVariable", "string"));
}
KeyCase mappingType() {
  return required(inDirectory(kForce, "MappingType", "string"),
                  fails("getMappingType: unsupported mapping type "));
}
// The value without the key is passed in because the queries turn the same default into different
// answers: getStabilizationOption gives "None", isQuasiNewton gives false. The error for an
// unaccepted string is the same for both.
KeyCase stabilizationOption(Answer whenAbsent) {
  return optional(inDirectory(kForce, "Stabilization/Option", "string"), gives(whenAbsent),
                  fails("getStabilizationOption: unsupported option "));
}
// What the test for server transfers reads: the interfaces, the participants on both sides, and
// the type of each. allServerTransfers and the two iteration limits share it, so a new read in
// that test has to be added here once.
std::vector<KeyCase> serverTest() {
  const std::string interfaces = "/Settings/CouplingInterface";
  // Removing the directory and putting a string in its place give the same error, since either way
  // no directory is found at the path.
  return {directory(interfaces, noDirectory(interfaces), noDirectory(interfaces)),
          sideParticipant("One"), sideParticipant("Two"), participantType(kFluid),
          participantType(kStructure)};
}
// Listing the transfers also reads whether each is suppressed, so a transfer without its flag
// makes the whole listing fail. The two names are the transfers of the complete set-up; another
// one added there needs its flag listed here.
std::vector<KeyCase> transferListing() {
  // Written out as a Read because the flag is asked of the directory above the transfer: the error
  // quotes "Force/Suppress" at the transfers' directory, and not "Suppress" at the transfer.
  const auto suppress = [](const std::string& name) {
    return required(
        Read{kTransfers + "/" + name + "/Suppress", kTransfers, name + "/Suppress", "bool"});
  };
  return {directory(kTransfers, noDirectory(kTransfers), noDirectory(kTransfers)),
          suppress("Displacement"), suppress("Force")};
}
// A value in the directory's place is an error for each listed directory; only absence varies.
// Without regions getParticipantRegionNames gives an empty list, but a string stored at "Region"
// makes it fail.
KeyCase listing(const std::string& path, Outcome whenAbsent) {
  return directory(path, std::move(whenAbsent), noDirectory(path));
}

// A row reads: the signature, the arguments, the answer on the intact set-up, then the keys with
// their expected outcomes. The spelling of an answer picks its type as well as its value, as in
// 100u or std::string("Tabular"). A query that calls others also lists what those read, so a
// changed read may touch several rows.
std::vector<Row> matrix() {
  // The empty list that some listings give where their directory is absent.
  const Names none;
  // Two queries meet a missing participants' directory differently: getParticipantNames reports
  // "no such directory" at its path, while isMeshImportOnInitialization reports "findDirPaths" at
  // "/". The rows therefore spell out both errors.
  const std::string participants = "/Settings/CouplingParticipant";
  const std::string frames = "/Settings/Library/ReferenceFrame";
  const std::string instancings = "/Settings/Library/Instancing";
  // The harmonic index has two steps: the directory is tested first, then the value is read.
  // Removing the directory gives 0, but removing "IntegerValue" alone leaves an empty promise of
  // an index and is an error.
  const std::string harmonicIndex = "Attribute/Harmonic Index";
  return {
      // Analysis type and stepping.
      {"getAnalysisType()", {}, named("Transient", 1), {analysisType()}},
      {"isSteady()", {}, false, {analysisType()}},
      {"isTransient()", {}, true, {analysisType()}},
      {"isEndTimeBased()",
       {},
       true,
       {analysisType(), required(inDirectory(kSettings, "EndTimeBased", "bool"))}},
      {"getEndTime()", {}, 2.5, {required(inDirectory(kSettings, "EndTime", "double"))}},
      {"getNumberOfSteps()", {}, 100u, {required(inDirectory(kSettings, "NumberOfSteps", "int"))}},
      {"isIterationsOnly()",
       {},
       true,
       {required(inDirectory(kSettings, "IterationsOnly", "bool"))}},
      {"isOptimizedOneWay()", {}, false, {optimizedOneWay()}},
      // Iteration limits and server transfers.
      {"allServerTransfers()", {}, false, serverTest()},
      {"getMaximumIterations()",
       {},
       8u,
       serverTest() +
           std::vector<KeyCase>{optimizedOneWay(),
                                required(inDirectory(kSettings, "MaximumIterations", "int"))}},
      {"getMinimumIterations()",
       {},
       2u,
       serverTest() +
           std::vector<KeyCase>{optimizedOneWay(),
                                required(inDirectory(kSettings, "MinimumIterations", "int"))}},
      // Output control.
      {"getResultsOption()",
       {},
       named("EveryStep", 3),
       {optional(byFullKey("/Settings/OutputControl/Results/Option", "string"),
                 gives(named("ProgramControlled", 0)),
                 fails("getResultsOption: unsupported option "))}},
      {"getAsciiOutputOption()",
       {},
       named("EveryIteration", 6),
       {optional(byFullKey("/Settings/OutputControl/AsciiOutput/Option", "string"),
                 gives(named("Off", 1)), fails("getResultsOption: unsupported option "))}},
      {"getAsciiOutputFormat()",
       {},
       std::string("Tabular"),
       {optional(byFullKey("/Settings/OutputControl/AsciiOutput/Format", "string"),
                 gives(std::string("Orkt")), gives(kUnaccepted))}},
      // Mesh import on initialization: the ULMO participant is steady, so the setting decides.
      {"isMeshImportOnInitialization()",
       {},
       false,
       {directory(participants, notFound("findDirPaths: " + participants, "/"),
                  notFound("findDirPaths: " + participants, "/")),
        required(byFullKey(kFluid + "/ParticipantType", "string"), gives(false)),
        required(byFullKey(kStructure + "/ParticipantType", "string"), gives(false)),
        required(byFullKey(kThermal + "/ParticipantType", "string"), gives(false)),
        required(byFullKey(kThermal + "/ParticipantAnalysisType", "string"), gives(false)),
        optional(byFullKey("/Settings/AnalysisControl/MeshImportOnInitialization", "bool"),
                 gives(true))}},
      // Participants.
      {"getParticipantNames()",
       {},
       Names{"Fluid", "Structure", "Thermal"},
       {listing(participants, noDirectory(participants))}},
      {"getParticipantDisplayName(participant)",
       {"Fluid"},
       std::string("Flow"),
       {required(inDirectory(kFluid, "DisplayName", "string"))}},
      {"getParticipantType(participant)", {"Fluid"}, named("BROSK", 3), {participantType(kFluid)}},
      {"getParticipantAnalysisType(participant)",
       {"Fluid"},
       named("Transient", 1),
       {required(inDirectory(kFluid, "ParticipantAnalysisType", "string"),
                 fails("getAnalysisTypeEnum: unsupported analysis type: "))}},
      {"getParticipantRegionNames(participant)",
       {"Fluid"},
       Names{"wall"},
       {listing(kFluid + "/Region", gives(none))}},
      {"isServerParticipant(participant type)", {"MECH-SRV"}, true, {}},
      {"isFMU(participant)", {"Fluid"}, false, {participantType(kFluid)}},
      {"isTarvenOrBroskAndUsingNewAPIs(participant)",
       {"Fluid"},
       true,
       {participantType(kFluid),
        optional(inDirectory(kFluid, "UseNewAPIs", "bool"), gives(false))}},
      {"isTarvenOrBroskAndUsingOldAPIs(participant)",
       {"Fluid"},
       false,
       {participantType(kFluid), optional(inDirectory(kFluid, "UseNewAPIs", "bool"), gives(true))}},
      // Regions.
      {"getRegionDisplayName(participant, region)",
       {"Fluid", "wall"},
       std::string("Wall"),
       {required(inDirectory(kWall, "DisplayName", "string"))}},
      {"getRegionTopology(participant, region)",
       {"Fluid", "wall"},
       named("Surface", 2),
       {required(inDirectory(kWall, "Topology", "string"),
                 fails("getRegionTopology: unsupported topology "))}},
      {"getRegionDiscretization(participant, region)",
       {"Fluid", "wall"},
       named("Point Cloud Region", 1),
       {required(inDirectory(kWall, "RegionDiscretizationType", "string"),
                 fails("getRegionDiscretizationEnum: unsupported region discretization type "))}},
      // Variables.
      {"getVariableDisplayName(participant, variable)",
       {"Fluid", "force"},
       std::string("Force"),
       {required(inDirectory(kForceVariable, "DisplayName", "string"))}},
      {"getQuantityType(participant, variable)",
       {"Fluid", "force"},
       named("Force", 1),
       {optional(inDirectory(kForceVariable, "QuantityType", "string"),
                 {Outcome::Kind::Fails, false, "getQuantityType: quantity type missing."},
                 fails("getQuantityTypeEnum: unsupported quantity type: "))}},
      {"getLocation(participant, variable)",
       {"Fluid", "force"},
       named("Element", 1),
       {required(inDirectory(kForceVariable, "Location", "string"),
                 fails("getLocation: unsupported location "))}},
      {"isVariableOnNodes(participant, variable)",
       {"Fluid", "force"},
       false,
       {optional(inDirectory(kForceVariable, "Location", "string"), gives(false),
                 fails("getLocation: unsupported location "))}},
      {"isVariableOnElements(participant, variable)",
       {"Fluid", "force"},
       true,
       {optional(inDirectory(kForceVariable, "Location", "string"), gives(false),
                 fails("getLocation: unsupported location "))}},
      {"getTensorType(participant, variable)",
       {"Fluid", "force"},
       named("Vector", 1),
       {optional(inDirectory(kForceVariable, "TensorType", "string"), gives(named("Scalar", 0)),
                 fails("getTensorTypeEnum: unsupported tensor type: "))}},
      {"getDataType(participant, variable)",
       {"Fluid", "force"},
       named("Complex", 1),
       {optional(inDirectory(kForceVariable, "DataType", "string"), gives(named("Real", 0)),
                 fails("getDataType: unsupported data type "))}},
      {"isExtensive(participant, variable)",
       {"Fluid", "force"},
       true,
       {optional(inDirectory(kForceVariable, "IsExtensive", "bool"), gives(false))}},
      {"getHarmonicIndex(participant, variable)",
       {"Fluid", "force"},
       2,
       {directory(
            kForceVariable + "/" + harmonicIndex, gives(0),
            notFound("directory, find<int>: " + harmonicIndex + "/IntegerValue", kForceVariable)),
        required(inDirectory(kForceVariable, harmonicIndex + "/IntegerValue", "int"))}},
      {"getInitialScalarValue(participant, variable)",
       {"Fluid", "force"},
       0.5,
       {required(byFullKey(kForceVariable + "/InitialScalarValue", "double"))}},
      {"getInputVariableNames(participant, region)",
       {"Fluid", "wall"},
       Names{"displacement"},
       {required(inDirectory(kWall, "InputVariables", "vector<string>"))}},
      // Interfaces.
      {"getInterfaceNames()",
       {},
       Names{"FSI"},
       {listing("/Settings/CouplingInterface", noDirectory("/Settings/CouplingInterface"))}},
      {"getInterfaceDisplayName(interface)",
       {"FSI"},
       std::string("Flap interface"),
       {required(inDirectory(kInterface, "DisplayName", "string"))}},
      {"getParticipantName(interface, side)",
       {"FSI", "One"},
       std::string("Fluid"),
       {sideParticipant("One")}},
      {"getRegionNames(interface, side)", {"FSI", "One"}, Names{"wall"}, {sideRegions("One")}},
      {"getTopology(interface, side)",
       {"FSI", "One"},
       named("Surface", 2),
       {sideParticipant("One"), sideRegions("One"),
        required(inDirectory(kWall, "Topology", "string"),
                 fails("getRegionTopology: unsupported topology "))}},
      {"getRegionDiscretization(interface, side)",
       {"FSI", "One"},
       named("Point Cloud Region", 1),
       {sideParticipant("One"), sideRegions("One"),
        required(inDirectory(kWall, "RegionDiscretizationType", "string"),
                 fails("getRegionDiscretizationEnum: unsupported region discretization type "))}},
      {"isServerInterface(interface)",
       {"FSI"},
       false,
       {sideParticipant("One"), sideParticipant("Two"), participantType(kFluid),
        participantType(kStructure)}},
      // Mapping control, reference frames and instancing.
      {"getFaceAlignment(interface)",
       {"FSI"},
       named("SameOrientation", 1),
       {required(byFullKey(kMappingControl + "/FaceAlignment", "string"),
                 gives(named("Unrecognized", 0)))}},
      {"getPoorIntersectionThreshold(interface)",
       {"FSI"},
       0.25,
       {required(inDirectory(kMappingControl, "PoorIntersectionThreshold", "double"))}},
      {"getStopIfPoorIntersection(interface)",
       {"FSI"},
       true,
       {required(inDirectory(kMappingControl, "StopIfPoorIntersection", "bool"))}},
      {"getReferenceFrameForInterfaceSide(interface, side)",
       {"FSI", "One"},
       std::string("Rotating"),
       {optional(byFullKey(kInterface + "/SideOneReferenceFrame", "string"),
                 gives(std::string("GlobalReferenceFrame")))}},
      {"getInstancingForInterfaceSide(interface, side)",
       {"FSI", "Two"},
       std::string("Blades"),
       {optional(byFullKey(kInterface + "/SideTwoInstancing", "string"), gives(std::string()))}},
      {"getReferenceFrameNames()", {}, Names{"Rotating"}, {listing(frames, gives(none))}},
      {"getInstancingNames()", {}, Names{"Blades"}, {listing(instancings, gives(none))}},
      {"getInstancingInstanceNames(instancing)",
       {"Blades"},
       Names{"Blade 1", "Blade 2"},
       {required(byFullKey(instancings + "/Blades/InstanceNames", "vector<string>"))}},
      // Transfer listing and identity.
      {"getTransferNames(interface)", {"FSI"}, Names{"Displacement", "Force"}, transferListing()},
      {"getTransferDisplayName(interface, transfer)",
       {"FSI", "Force"},
       std::string("Force"),
       {required(inDirectory(kForce, "DisplayName", "string"))}},
      {"getTargetSide(interface, transfer)",
       {"FSI", "Force"},
       named("Two", 2),
       {targetSide(kForce)}},
      {"getSourceSide(interface, transfer)",
       {"FSI", "Force"},
       named("One", 1),
       {targetSide(kForce)}},
      // The source side of an expression transfer: its target variable, not SourceVariable.
      {"getVariableName(interface, transfer, side)",
       {"FSI", "Displacement", "Two"},
       std::string("displacement_source"),
       {targetSide(kDisplacement),
        optional(inDirectory(kDisplacement, "Option", "string"), gives(std::string("INCD")),
                 gives(std::string("INCD"))),
        targetVariable(kDisplacement)}},
      // The source side of a transfer that is not an expression transfer.
      {"getVariableName(interface, transfer, side)",
       {"FSI", "Force", "One"},
       std::string("force"),
       {targetSide(kForce), required(inDirectory(kForce, "SourceVariable", "string"))}},
      {"isTransferExpression(interface, transfer)",
       {"FSI", "Displacement"},
       true,
       {optional(inDirectory(kDisplacement, "Option", "string"), gives(false), gives(false))}},
      // Presence alone counts: a value of any type is a displacement type.
      {"isDisplacementTransfer(interface, transfer)",
       {"FSI", "Displacement"},
       true,
       {KeyCase{kDisplacement + "/DisplacementType", "string", gives(false), gives(true),
                std::nullopt}}},
      {"isFollowerForce(interface, transfer)",
       {"FSI", "Force"},
       true,
       {targetSide(kForce), targetVariable(kForce)}},
      {"hasFollowerForce(interface)",
       {"FSI"},
       true,
       transferListing() + std::vector<KeyCase>{targetSide(kDisplacement),
                                                targetVariable(kDisplacement), targetSide(kForce),
                                                targetVariable(kForce)}},
      // Transfer convergence and stabilization.
      {"getConvergenceTarget(interface, transfer)",
       {"FSI", "Force"},
       0.01,
       {required(inDirectory(kForce, "ConvergenceTarget", "double"))}},
      {"getRampingOption(interface, transfer)",
       {"FSI", "Force"},
       named("Linear", 1),
       {optimizedOneWay(),
        optional(byFullKey(kForce + "/RampingOption", "string"), gives(named("None", 0)),
                 fails("getRampingOption: unsupported ramping option "))}},
      {"getRelaxationFactor(interface, transfer)",
       {"FSI", "Force"},
       0.75,
       {optimizedOneWay(), required(byFullKey(kForce + "/RelaxationFactor", "double"))}},
      {"getStabilizationOption(interface, transfer)",
       {"FSI", "Force"},
       named("Quasi-Newton", 1),
       {optimizedOneWay(), stabilizationOption(named("None", 2))}},
      {"isQuasiNewton(interface, transfer)",
       {"FSI", "Force"},
       true,
       {optimizedOneWay(), stabilizationOption(false)}},
      {"isCoupledStabilization(interface, transfer)",
       {"FSI", "Force"},
       false,
       {optional(byFullKey(kForce + "/Stabilization/CoupleWithGlobalStabilization", "bool"),
                 gives(true))}},
      // Transfer mapping options.
      {"getMappingType(interface, transfer)",
       {"FSI", "Force"},
       named("Conservative", 0),
       {mappingType()}},
      {"getUnmappedValueOption(interface, transfer)",
       {"FSI", "Force"},
       named("Average", 2),
       {optional(inDirectory(kForce, "UnmappedValueOption", "string"),
                 gives(named("Nearest Value", 0)),
                 fails("getUnmappedValueOption: unsupported unmapped value option "))}},
      // Without the setting the program decides: the interface carries a follower force.
      {"isConservativeIntensiveMapping(interface, transfer)",
       {"FSI", "Force"},
       true,
       {mappingType(), optional(byFullKey(kMappingControl + "/ConservativeIntensive", "string"),
                                gives(true), gives(false))}},
  };
}

// The whole tree as text, so that two dumps can be compared to show whether a query added, removed
// or altered something.
std::string dumpTree() {
  std::ostringstream out;
  vorn::writeSettings(out);
  return out.str();
}

// Used in failure messages only, to show the expected and the observed outcome in the same form.
std::string describe(const Outcome& outcome) {
  switch (outcome.kind) {
    case Outcome::Kind::Answers:
      return "answer " + cosim::querytable::answerText(outcome.answer);
    case Outcome::Kind::NotFound:
      return "Database::NotFound \"" + outcome.message + "\"";
    case Outcome::Kind::WrongType:
      return "Database::WrongType \"" + outcome.message + "\"";
    case Outcome::Kind::Fails:
      return "std::runtime_error \"" + outcome.message + "\"";
  }
  // Reached only for a value outside the enumeration, since the switch returns for each of the
  // four kinds.
  return "?";
}

// Turns an answer or an exception into an Outcome. The store's two error types are caught before
// std::runtime_error, which as the wider type has to come last so as not to take an error derived
// from it. Of a store error the first line is kept, of a query's own error the whole text. An
// exception of another type passes through and fails the test.
Outcome observe(const Query& query, const Arguments& arguments) {
  try {
    return gives(cosim::querytable::ask(query, arguments));
  } catch (const Database::NotFound& error) {
    return {Outcome::Kind::NotFound, false, cosim::testing::firstLine(error.what())};
  } catch (const Database::WrongType& error) {
    return {Outcome::Kind::WrongType, false, cosim::testing::firstLine(error.what())};
  } catch (const std::runtime_error& error) {
    return {Outcome::Kind::Fails, false, error.what()};
  }
}

// Compares the field that counts for the kind and leaves out the filler in the other, so an
// expected error need not repeat an answer.
bool same(const Outcome& a, const Outcome& b) {
  return a.kind == b.kind &&
         (a.kind == Outcome::Kind::Answers ? a.answer == b.answer : a.message == b.message);
}

// Gives null for a signature that the table lacks, which the callers assert against before using
// it. The pointer leads into what queries() returns, so that has to outlive the call; one test
// also uses it as a map key.
const Query* querySigned(const std::string& text) {
  for (const Query& query : cosim::querytable::queries()) {
    if (cosim::querytable::signature(query) == text) return &query;
  }
  return nullptr;
}

class BadInputMatrix : public cosim::testing::SettingsTest {
 protected:
  // Runs "query" on the set-up as "change" leaves it, and checks the outcome and that the
  // query left the tree as it found it.
  template <class Change>
  void expectOutcome(const Query& query, const Arguments& arguments, const char* what,
                     const Outcome& expected, Change change) {
    // The set-up is written anew for each case, so a change made for one key cannot reach the
    // next.
    Database::clear();
    Database root;
    writeCompleteSetup(root);
    // The change comes before the first dump. The dump then shows the tree as the query finds it,
    // and a difference afterwards is the query's doing.
    change(root);
    const std::string before = dumpTree();
    const Outcome outcome = observe(query, arguments);
    EXPECT_TRUE(same(outcome, expected))
        << what << ": expected " << describe(expected) << ", got " << describe(outcome);
    EXPECT_EQ(dumpTree(), before) << what << ": the query changed the tree";
    // Puts the intact set-up back, because the caller looks up the next key in the tree before it
    // calls this again.
    Database::clear();
    writeCompleteSetup(root);
  }
};

// Compared as sets in both directions: a query without a row fails, and so does a row whose query
// is gone. Two rows with one signature count once.
TEST_F(BadInputMatrix, HasRowsForEveryQuery) {
  std::set<std::string> table;
  for (const Query& query : cosim::querytable::queries())
    table.insert(cosim::querytable::signature(query));
  std::set<std::string> rows;
  for (const Row& row : matrix()) rows.insert(row.signature);
  EXPECT_EQ(rows, table);
}

// The matrix and the description of the queries agree: every key that the description says a
// query reads is tried, and a key is required exactly where its removal makes the query fail.
// The matrix may try more (what the queries a query calls read on the complete set-up).
TEST_F(BadInputMatrix, AgreesWithTheDescription) {
  using cosim::settings::Absence;
  // Keyed by query, so the keys of several rows for one signature are judged together: the two
  // rows of getVariableName cover its reads between them.
  std::map<const Query*, std::vector<const KeyCase*>> tried;
  // Kept in a variable because the map holds pointers to its keys; looping over a temporary would
  // leave them dangling once the loop ends.
  const std::vector<Row> rows = matrix();
  for (const Row& row : rows) {
    const Query* query = querySigned(row.signature);
    ASSERT_NE(query, nullptr) << row.signature;
    // Uses the element inside "rows", not a copy, since the loop variable is a reference.
    for (const KeyCase& key : row.keys) tried[query].push_back(&key);
  }
  for (const auto& [query, keys] : tried) {
    SCOPED_TRACE(cosim::querytable::signature(*query));
    const cosim::settings::QueryDescription* description =
        cosim::settings::findQueryDescription(query->function);
    ASSERT_NE(description, nullptr);
    // Starts from the description's reads, so a read that the matrix does not try shows up as not
    // covered.
    for (const cosim::settings::QueryRead& read : description->reads) {
      SCOPED_TRACE(std::string(read.key->pattern));
      bool covered = false;
      for (const KeyCase* key : keys) {
        // A concrete key is matched to its catalogue entry, so several keys may stand for one
        // read: the participant types of "Fluid" and "Structure" fit the same pattern. The loop
        // does not stop at the first match, so each of them has to agree with the description.
        if (cosim::settings::findSettingKey(key->key) != read.key) continue;
        covered = true;
        // Both store errors and the query's own errors count as failing; a default or another
        // answer does not.
        const bool fails = key->removed.kind != Outcome::Kind::Answers;
        EXPECT_EQ(fails, read.absence == Absence::Required)
            << key->key << " removed gives " << describe(key->removed);
      }
      EXPECT_TRUE(covered) << "the matrix does not try this key";
    }
  }
}

// Goes through the matrix row by row: first the intact set-up, then for each key the removal, the
// other type and, where one is given, the unaccepted string. The checks inside do not stop the
// test, so one run reports the failures of many rows.
TEST_F(BadInputMatrix, EveryKeyRemovedRetypedOrUnaccepted) {
  for (const Row& row : matrix()) {
    SCOPED_TRACE(row.signature);
    const Query* query = querySigned(row.signature);
    ASSERT_NE(query, nullptr) << "no such query in the query table";
    // Has to come before the keys: it also leaves the complete set-up in the tree, which the
    // look-up of the first key relies on.
    expectOutcome(*query, row.arguments, "intact set-up", gives(row.intact), [](Database&) {});
    for (const KeyCase& key : row.keys) {
      SCOPED_TRACE(key.key);
      // Removing a key that the set-up does not hold would change nothing, and the case would then
      // test the intact set-up under another name.
      ASSERT_NE(Database().item(key.key), nullptr) << "the set-up lacks the key";
      expectOutcome(*query, row.arguments, "removed", key.removed,
                    [&](Database& root) { root.remove(key.key); });
      expectOutcome(*query, row.arguments, "another type", key.retyped, [&](Database& root) {
        // Has to stay in step with otherType, from which the expected "found:" part of the message
        // comes: an int replaces a string, and a string replaces the rest.
        if (key.storedType == "string") {
          root.set(key.key, 1);
        } else {
          // Clears the place first, so the string is stored afresh even where a directory with its
          // contents stood.
          root.remove(key.key);
          root.set(key.key, std::string("1"));
        }
      });
      // Keys without a fixed set of strings, such as names, numbers and flags, have no such
      // outcome and end here.
      if (key.unaccepted) {
        expectOutcome(*query, row.arguments, "unaccepted string", *key.unaccepted,
                      [&](Database& root) { root.set(key.key, kUnaccepted); });
      }
    }
  }
}

}  // namespace
