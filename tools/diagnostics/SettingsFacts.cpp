// The built-in facts: enumerated keys by the place of their key, each with the table of its
// enumeration.

#include "SettingsFacts.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "cosim/CosimulationSettings.h"

namespace cosim::diagnostics {

namespace {

template <class Enum, std::size_t N>
std::vector<std::string> textsOf(const std::array<SettingString<Enum>, N>& table) {
  std::vector<std::string> texts;
  texts.reserve(N);
  for (const SettingString<Enum>& entry : table) texts.emplace_back(entry.text);
  return texts;
}

struct EnumeratedKey {
  // A key with "*" for each name of a participant, region, variable, interface or transfer.
  std::string_view pattern;
  std::vector<std::string> accepted;
};

const std::vector<EnumeratedKey>& enumeratedKeys() {
  static const std::vector<EnumeratedKey> keys = {
      {"/Settings/AnalysisType", textsOf(kAnalysisTypeSettings)},
      {"/Settings/OutputControl/Results/Option", textsOf(kResultsOptionSettings)},
      {"/Settings/OutputControl/AsciiOutput/Option", textsOf(kResultsOptionSettings)},
      {"/Settings/CouplingParticipant/*/ParticipantType", textsOf(kParticipantTypeSettings)},
      {"/Settings/CouplingParticipant/*/ParticipantAnalysisType", textsOf(kAnalysisTypeSettings)},
      {"/Settings/CouplingParticipant/*/Region/*/Topology", textsOf(kTopologySettings)},
      {"/Settings/CouplingParticipant/*/Region/*/RegionDiscretizationType",
       textsOf(kRegionDiscretizationSettings)},
      {"/Settings/CouplingParticipant/*/Variable/*/QuantityType", textsOf(kQuantityTypeSettings)},
      {"/Settings/CouplingParticipant/*/Variable/*/Location", textsOf(kLocationSettings)},
      {"/Settings/CouplingParticipant/*/Variable/*/TensorType", textsOf(kTensorTypeSettings)},
      {"/Settings/CouplingParticipant/*/Variable/*/DataType", textsOf(kDataTypeSettings)},
      {"/Settings/CouplingInterface/*/MappingControl/FaceAlignment",
       textsOf(kFaceAlignmentSettings)},
      {"/Settings/CouplingInterface/*/DataTransfer/*/TargetSide", textsOf(kInterfaceSideSettings)},
      {"/Settings/CouplingInterface/*/DataTransfer/*/RampingOption",
       textsOf(kRampingOptionSettings)},
      {"/Settings/CouplingInterface/*/DataTransfer/*/Stabilization/Option",
       textsOf(kStabilizationOptionSettings)},
      {"/Settings/CouplingInterface/*/DataTransfer/*/MappingType", textsOf(kMappingTypeSettings)},
      {"/Settings/CouplingInterface/*/DataTransfer/*/UnmappedValueOption",
       textsOf(kUnmappedValueOptionSettings)},
  };
  return keys;
}

// Component by component; "*" stands for any one name.
bool matches(std::string_view pattern, std::string_view key) {
  while (!pattern.empty() && !key.empty()) {
    const std::size_t patternEnd = std::min(pattern.find('/', 1), pattern.size());
    const std::size_t keyEnd = std::min(key.find('/', 1), key.size());
    const std::string_view part = pattern.substr(0, patternEnd);
    if (part != "/*" && part != key.substr(0, keyEnd)) return false;
    pattern.remove_prefix(patternEnd);
    key.remove_prefix(keyEnd);
  }
  return pattern.empty() && key.empty();
}

class BuiltInFacts : public SettingsFacts {
 public:
  KeyFacts describe(const std::string& key) const override {
    KeyFacts facts;
    for (const EnumeratedKey& entry : enumeratedKeys()) {
      if (matches(entry.pattern, key)) facts.acceptedStrings = entry.accepted;
    }
    return facts;
  }

  std::vector<UnknownKey> unknownKeys() const override { return {}; }

  std::string unneededBecause(const catalog::Record& record,
                              const catalog::SetupRecords& setup) const override {
    // A steady analysis has no time steps: its end time and step count are never used.
    const std::string_view name = record.query->name;
    if (name != "getEndTime" && name != "getNumberOfSteps") return "";
    const bool* steady = setup.answer<bool>("isSteady", {});
    return steady != nullptr && *steady ? "the analysis is steady" : "";
  }
};

}  // namespace

const SettingsFacts& builtInSettingsFacts() {
  static const BuiltInFacts facts;
  return facts;
}

}  // namespace cosim::diagnostics
