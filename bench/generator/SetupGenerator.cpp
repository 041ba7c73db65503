/*
 * Builds coupled set-ups of a chosen size from fixed tables and a seeded random engine, and
 * delivers them to the settings tree or as JSON text. generateSetup drives one SetupWriter: the
 * analysis-wide values come first, then whole pairs of participants with their interface, appended
 * to one ordered list beside the name lists. The writing steps share one engine, so adding,
 * removing or moving a draw changes what is picked after it for the same seed. fillStore,
 * settingsText and writeSettingsFile only read the finished Setup.
 */
#include "generator/SetupGenerator.h"

#include <array>
#include <nlohmann/json.hpp>
#include <ostream>
#include <random>
#include <utility>

#include "vorn/Database.h"

#if defined(COSIM_SETUP_GENERATOR_HAS_LOADER)
#include "vorn/SettingsFile.h"
#endif

namespace cosim::bench {

namespace {

constexpr char kSettingsRoot[] = "/Settings";

// One variable of a participant: its name and the attributes that its quantity implies.
struct VariableKind {
  const char* name;
  const char* displayName;
  const char* quantityType;
  const char* location;
  const char* tensorType;
  bool isExtensive;
};

// A flow model on side One, a structural or thermal model on side Two.
constexpr std::array<VariableKind, 6> kFlowVariables{{
    {"force", "Force", "Force", "Element", "Vector", true},
    {"displacement", "Displacement", "Incremental Displacement", "Node", "Vector", false},
    {"temperature", "Temperature", "Temperature", "Element", "Scalar", false},
    {"heat-rate", "Heat rate", "Heat Rate", "Element", "Scalar", true},
    {"htc", "Heat transfer coefficient", "Heat Transfer Coefficient", "Element", "Scalar", false},
    {"ref-temperature", "Near-wall temperature", "Convection Reference Temperature", "Element",
     "Scalar", false},
}};
// Entries 0 to 3 hold the same quantities as entries 0 to 3 of kFlowVariables, because
// kTransferKinds pairs the two tables by index. Reordering one table alone would couple unlike
// quantities.
constexpr std::array<VariableKind, 6> kSolidVariables{{
    {"FDNS", "Follower force", "Force", "Node", "Vector", true},
    {"INCD", "Incremental displacement", "Incremental Displacement", "Node", "Vector", false},
    {"TEMP", "Temperature", "Temperature", "Node", "Scalar", false},
    {"HFLW", "Heat flow", "Heat Rate", "Node", "Scalar", true},
    {"MODE", "Mode shape", "Mode Shape", "Node", "Vector", false},
    {"TBULK", "Bulk temperature", "Convection Reference Temperature", "Node", "Scalar", false},
}};

// One transfer of an interface: which variable goes where. Indices are into the variable
// tables above; the even ones go to side Two, the odd ones to side One.
struct TransferKind {
  const char* name;
  std::size_t flowVariable;
  std::size_t solidVariable;
  const char* targetSide;
  bool displacement;
};

// The target sides must agree with the inputs that writeCoupledPair passes: transfers to side One
// use variables 1 and 3, transfers to side Two use 0 and 2.
constexpr std::array<TransferKind, 4> kTransferKinds{{
    {"Force", 0, 0, "Two", false},
    {"Displacement", 1, 1, "One", true},
    {"Temperature", 2, 2, "Two", false},
    {"HeatRate", 3, 3, "One", false},
}};

constexpr std::array<const char*, 6> kFlowTypes{"BROSK", "ZEB",          "PELIN",
                                                "FMU",   "EXTERNALDATA", "DEFAULT"};
// TARVEN stands twice, so pick returns it for two of the three remainders.
constexpr std::array<const char*, 3> kSolidTypes{"TARVEN", "ULMO", "TARVEN"};
constexpr std::array<const char*, 3> kServerTypes{"MECH-SRV", "CFD-SRV", "DEFAULT-SRV"};
constexpr std::array<const char*, 3> kFaceAlignments{"ProgramControlled", "OppositeOrientation",
                                                     "SameOrientation"};
constexpr std::array<const char*, 3> kConservativeIntensive{"ProgramControlled", "On", "Off"};
constexpr std::array<const char*, 4> kStabilizations{"None", "ProgramControlled", "Quasi-Newton",
                                                     "Aitken"};
constexpr std::array<const char*, 2> kRampings{"None", "Linear"};
constexpr std::array<const char*, 3> kUnmappedValues{"Extrapolation", "Nearest Value", "Average"};
constexpr std::array<const char*, 2> kReferenceFrames{"GlobalReferenceFrame", "Rotor"};

// Writes the settings of one set-up in order; the random source is portable (the engine's
// output is fixed by the standard, the reduction to a range is our own).
class SetupWriter {
 public:
  explicit SetupWriter(const SetupShape& shape) : _rng(shape.seed) { _setup.shape = shape; }

  // Moves the set-up out, so it has to be the last call on a writer.
  Setup take() { return std::move(_setup); }
  std::size_t size() const { return _setup.settings.size(); }

  // Writes the 16 values that exist once per set-up. Interfaces refer by name to the Rotor frame
  // and the Blades instancing declared here, so renaming one needs the same change in
  // kReferenceFrames or writeCoupledPair.
  void writeAnalysis() {
    add(kSettingsRoot, "AnalysisType", std::string("Transient"));
    add(kSettingsRoot, "EndTimeBased", true);
    add(kSettingsRoot, "EndTime", 0.5);
    add(kSettingsRoot, "NumberOfSteps", 500);
    add(kSettingsRoot, "IterationsOnly", false);
    add(kSettingsRoot, "IsOptimizedOneWay", false);
    add(kSettingsRoot, "MaximumIterations", 10);
    add(kSettingsRoot, "MinimumIterations", 1);
    add("/Settings/AnalysisControl", "MeshImportOnInitialization", true);
    add("/Settings/OutputControl/Results", "Option", std::string("EveryStep"));
    add("/Settings/OutputControl/AsciiOutput", "Option", std::string("EveryIteration"));
    add("/Settings/OutputControl/AsciiOutput", "Format", std::string("Orkt"));
    add("/Settings/Library/ReferenceFrame/GlobalReferenceFrame", "DisplayName",
        std::string("Global reference frame"));
    add("/Settings/Library/ReferenceFrame/Rotor", "DisplayName",
        std::string("Rotating reference frame"));
    add("/Settings/Library/Instancing/Blades", "DisplayName", std::string("Blade passages"));
    add("/Settings/Library/Instancing/Blades", "InstanceNames",
        std::vector<std::string>{"Blade-1", "Blade-2", "Blade-3", "Blade-4", "Blade-5"});
  }

  // Two participants and the interface between them.
  void writeCoupledPair(std::size_t pair) {
    const SetupShape& shape = _setup.shape;
    const std::string number = std::to_string(pair);
    const std::string flow = "Fluid-" + number;
    const std::string solid = "Solid-" + number;
    // Drawn before the flow participant is written, although it belongs to the second one; moving
    // it below that call would shift the random sequence.
    const char* solidType = shape.serverInterfaces ? pick(kServerTypes) : pick(kSolidTypes);
    // The indices at the end are the variables that the transfers deliver to each participant:
    // displacement and heat-rate on the flow side, FDNS and TEMP on the solid side. The region
    // prefixes must match those given to regionNames below, or the interface would list undeclared
    // regions.
    writeParticipant(flow, "Flow model " + number, pick(kFlowTypes), "wall-", kFlowVariables,
                     {1, 3});
    writeParticipant(solid, "Structure " + number, solidType, "FSIN_", kSolidVariables, {0, 2});

    const std::string interfaceName = "Interface-" + number;
    const std::string interfacePath = "/Settings/CouplingInterface/" + interfaceName;
    _setup.interfaceNames.push_back(interfaceName);
    add(interfacePath, "DisplayName", "Interface between " + flow + " and " + solid);
    add(interfacePath, "SideOneParticipant", flow);
    add(interfacePath, "SideOneRegions", regionNames("wall-"));
    add(interfacePath, "SideOneReferenceFrame", std::string(pick(kReferenceFrames)));
    add(interfacePath, "SideTwoParticipant", solid);
    add(interfacePath, "SideTwoRegions", regionNames("FSIN_"));
    add(interfacePath, "SideTwoReferenceFrame", std::string(pick(kReferenceFrames)));
    // Pairs 5, 10, 15 and so on are chosen by number and not by a draw, which leaves the random
    // sequence alone.
    if (pair % 5 == 0) add(interfacePath, "SideTwoInstancing", std::string("Blades"));

    const std::string mappingControl = interfacePath + "/MappingControl";
    add(mappingControl, "FaceAlignment", std::string(pick(kFaceAlignments)));
    add(mappingControl, "PoorIntersectionThreshold", 0.5);
    add(mappingControl, "StopIfPoorIntersection", chance(2));
    add(mappingControl, "ConservativeIntensive", std::string(pick(kConservativeIntensive)));

    for (std::size_t t = 0; t < shape.transfersPerInterface; ++t) {
      writeTransfer(interfaceName, interfacePath, t);
    }
  }

 private:
  // Keeps the owner's length because the key alone does not show where the owner ends: the
  // relative part may contain slashes too, as in Stabilization/Option. T selects the alternative
  // of Value, so text is passed as std::string; under the first C++17 rules for std::variant a
  // const char* would become a bool.
  template <class T>
  void add(const std::string& owner, const char* relativeKey, T value) {
    _setup.settings.push_back(Setting{owner + "/" + relativeKey, Value(std::move(value)),
                                      static_cast<std::uint32_t>(owner.size())});
  }

  template <std::size_t N>
  const char* pick(const std::array<const char*, N>& choices) {
    return choices[_rng() % N];
  }
  // True for about one draw in "oneIn", which must not be 0. It uses up one draw whatever the
  // outcome.
  bool chance(std::uint64_t oneIn) { return _rng() % oneIn == 0; }

  std::vector<std::string> regionNames(const std::string& prefix) const {
    std::vector<std::string> names;
    for (std::size_t r = 1; r <= _setup.shape.regionsPerParticipant; ++r) {
      names.push_back(prefix + std::to_string(r));
    }
    return names;
  }

  // Goes round the six kinds and numbers the repeats, which keeps names unique within a
  // participant: in the flow table v = 1 gives displacement, v = 6 gives force-1 and v = 13 gives
  // displacement-2.
  static std::string variableName(const std::array<VariableKind, 6>& kinds, std::size_t v) {
    std::string name = kinds[v % kinds.size()].name;
    if (v >= kinds.size()) name += "-" + std::to_string(v / kinds.size());
    return name;
  }

  // "inputs" are the variables that the interface transfers into this participant.
  void writeParticipant(const std::string& participantName, const std::string& displayName,
                        const char* participantType, const char* regionPrefix,
                        const std::array<VariableKind, 6>& variableKinds,
                        std::array<std::size_t, 2> inputs) {
    const SetupShape& shape = _setup.shape;
    const std::string path = "/Settings/CouplingParticipant/" + participantName;
    _setup.participantNames.push_back(participantName);
    add(path, "DisplayName", displayName);
    add(path, "ParticipantType", std::string(participantType));
    add(path, "ParticipantAnalysisType", std::string(chance(8) ? "Steady" : "Transient"));
    add(path, "UseNewAPIs", chance(2));

    // These are base names without a number, as in writeTransfer. Inputs and transfers reach up to
    // index 3, so a shape needs at least four variables per participant for all of them to be
    // declared.
    std::vector<std::string> inputNames;
    for (std::size_t input : inputs) inputNames.push_back(variableKinds[input].name);
    for (std::size_t r = 1; r <= shape.regionsPerParticipant; ++r) {
      const std::string regionName = regionPrefix + std::to_string(r);
      const std::string regionPath = path + "/Region/" + regionName;
      _setup.regions.push_back({participantName, regionName});
      add(regionPath, "DisplayName", "Region " + regionName + " of " + participantName);
      add(regionPath, "Topology", std::string(chance(8) ? "Volume" : "Surface"));
      add(regionPath, "RegionDiscretizationType",
          std::string(chance(5) ? "Point Cloud Region" : "Mesh Region"));
      add(regionPath, "InputVariables", inputNames);
    }
    for (std::size_t v = 0; v < shape.variablesPerParticipant; ++v) {
      const VariableKind& kind = variableKinds[v % variableKinds.size()];
      const std::string name = variableName(variableKinds, v);
      const std::string variablePath = path + "/Variable/" + name;
      _setup.variables.push_back({participantName, name});
      add(variablePath, "DisplayName", std::string(kind.displayName));
      add(variablePath, "QuantityType", std::string(kind.quantityType));
      add(variablePath, "Location", std::string(kind.location));
      add(variablePath, "TensorType", std::string(kind.tensorType));
      add(variablePath, "DataType", std::string("Real"));
      add(variablePath, "IsExtensive", kind.isExtensive);
      add(variablePath, "InitialScalarValue", 0.0);
      // About a quarter of the variables get a harmonic index from 0 to 7. The second draw happens
      // only for these, so a variable uses one or two draws.
      if (chance(4)) {
        add(variablePath, "Attribute/Harmonic Index/IntegerValue", static_cast<int>(_rng() % 8));
      }
    }
  }

  void writeTransfer(const std::string& interfaceName, const std::string& interfacePath,
                     std::size_t t) {
    const TransferKind& kind = kTransferKinds[t % kTransferKinds.size()];
    std::string transferName = kind.name;
    // With four kinds, t = 3 gives HeatRate, t = 4 gives Force-1 and t = 9 gives Displacement-2.
    if (t >= kTransferKinds.size()) transferName += "-" + std::to_string(t / kTransferKinds.size());
    // Later rounds of transfers reuse the base variables of their kind.
    const std::string flowVariable = kFlowVariables[kind.flowVariable].name;
    const std::string solidVariable = kSolidVariables[kind.solidVariable].name;
    const bool toSideTwo = std::string(kind.targetSide) == "Two";
    const std::string path = interfacePath + "/DataTransfer/" + transferName;
    _setup.transfers.push_back({interfaceName, transferName});

    add(path, "DisplayName", std::string(kind.name) + " on " + interfaceName);
    add(path, "Suppress", chance(16));
    add(path, "TargetSide", std::string(kind.targetSide));
    if (chance(7)) {
      // An expression computes the target values itself and names no source variable.
      add(path, "Option", std::string("UsingExpression"));
    } else {
      add(path, "SourceVariable", toSideTwo ? flowVariable : solidVariable);
    }
    add(path, "TargetVariable", toSideTwo ? solidVariable : flowVariable);
    if (kind.displacement) add(path, "DisplacementType", std::string("Incremental"));
    add(path, "ConvergenceTarget", 0.01);
    add(path, "RelaxationFactor", chance(2) ? 1.0 : 0.75);
    add(path, "RampingOption", std::string(pick(kRampings)));
    add(path, "Stabilization/Option", std::string(pick(kStabilizations)));
    add(path, "Stabilization/CoupleWithGlobalStabilization", !chance(4));
    // The paired variables agree on this flag, so the flow side is enough: Force and HeatRate
    // become Conservative, Displacement and Temperature ProfilePreserving.
    const bool extensive = kFlowVariables[kind.flowVariable].isExtensive;
    add(path, "MappingType", std::string(extensive ? "Conservative" : "ProfilePreserving"));
    add(path, "UnmappedValueOption", std::string(pick(kUnmappedValues)));
  }

  Setup _setup;
  std::mt19937_64 _rng;
};

}  // namespace

// The switch has no default, which lets a compiler warn when a new enumerator is not handled; the
// last return answers for a value outside the enum.
const char* valueTypeName(ValueType type) {
  switch (type) {
    case ValueType::Int:
      return "int";
    case ValueType::Double:
      return "double";
    case ValueType::String:
      return "string";
    case ValueType::Bool:
      return "bool";
    case ValueType::StringList:
      return "vector<string>";
  }
  return "?";
}

Setup generateSetup(const SetupShape& shape) {
  SetupWriter writer(shape);
  writer.writeAnalysis();
  std::size_t pair = 1;
  // The body runs before the test, so even keys = 0 gives one pair. Pairs are written whole and
  // the count overshoots: with the default shape five pairs hold at most 997 values, so keys =
  // 1000 ends after six, with 1121 to 1193. The test sees the number of the next pair, so
  // coupledPairs = 3 stops once "pair" is 4.
  do {
    writer.writeCoupledPair(pair++);
  } while (shape.coupledPairs != 0 ? pair <= shape.coupledPairs : writer.size() < shape.keys);
  return writer.take();
}

// The returned keys are views into the strings of "setup", so it must outlive them and its
// settings must stay unchanged while they are used.
std::vector<WrittenKey> fillStore(const Setup& setup) {
  std::vector<WrittenKey> written;
  written.reserve(setup.settings.size());
  Database::rebuild([&] {
    Database root;
    for (const Setting& setting : setup.settings) {
      std::visit([&](const auto& value) { root.set(setting.key, value); }, setting.value);
      written.push_back({setting.key, setting.type()});
    }
  });
  return written;
}

std::string settingsText(const Setup& setup) {
  nlohmann::json document = nlohmann::json::object();
  for (const Setting& setting : setup.settings) {
    // Indexing with a JSON pointer creates the missing objects along the path. A path part of
    // digits alone would create an array instead, which the generated names avoid by having a word
    // in front of each number.
    nlohmann::json& slot = document[nlohmann::json::json_pointer(setting.key)];
    std::visit([&](const auto& value) { slot = value; }, setting.value);
  }
  return document.dump(2) + "\n";
}

std::string minifiedSetupWithErrors(std::size_t errors) {
  SetupShape shape;
  shape.keys = 1000;
  auto document = nlohmann::ordered_json::parse(settingsText(generateSetup(shape)));
  // nlohmann::json sorts object keys and ordered_json keeps the order of the text it parses, so
  // the first entry is Interface-1. It exists because generateSetup writes at least one pair.
  auto& interface = document["Settings"]["CouplingInterface"].begin().value();
  nlohmann::ordered_json regions = nlohmann::ordered_json::array();
  // Generated regions start with wall- or FSIN_, so these names cannot match one. The new list
  // replaces the valid one, and errors = 0 leaves it empty.
  for (std::size_t i = 0; i < errors; ++i) regions.push_back("nowhere-" + std::to_string(i));
  interface["SideOneRegions"] = std::move(regions);
  return document.dump();
}

void writeSettingsFile(const Setup& setup, std::ostream& out) {
#if defined(COSIM_SETUP_GENERATOR_HAS_LOADER)
  // The tree still holds this set-up after the return; the other branch leaves the tree alone.
  fillStore(setup);
  vorn::writeSettings(out);
#else
  out << settingsText(setup);
#endif
}

}  // namespace cosim::bench
