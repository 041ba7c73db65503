#pragma once
// The setting string of every enumeration value, and printing by it: header-only, from the
// tables of the family headers, so that the library exports nothing for it.

#include <array>
#include <cstddef>
#include <ostream>
#include <string>
#include <type_traits>
#include <utility>

#include "cosim/Analysis.h"
#include "cosim/Interfaces.h"
#include "cosim/MappingControl.h"
#include "cosim/OutputControl.h"
#include "cosim/Participants.h"
#include "cosim/Regions.h"
#include "cosim/SettingString.h"
#include "cosim/TransferMapping.h"
#include "cosim/TransferStabilization.h"
#include "cosim/Variables.h"

namespace cosim {

namespace detail {

// A value that no table entry names (a cast number) shows as its number.
template <class Enum, std::size_t N>
std::string settingText(const std::array<SettingString<Enum>, N>& table, Enum value) {
  for (const SettingString<Enum>& entry : table) {
    if (entry.value == value) return entry.text;
  }
  return std::to_string(static_cast<int>(value));
}

}  // namespace detail

/// The setting string of "value" ("CFD-SRV", "Quasi-Newton"); a value without one gives its
/// number.
inline std::string toString(AnalysisType value) {
  return detail::settingText(kAnalysisTypeSettings, value);
}
inline std::string toString(ResultsOption value) {
  return detail::settingText(kResultsOptionSettings, value);
}
inline std::string toString(ParticipantType value) {
  return detail::settingText(kParticipantTypeSettings, value);
}
inline std::string toString(Topology value) {
  return detail::settingText(kTopologySettings, value);
}
inline std::string toString(RegionDiscretizationType value) {
  return detail::settingText(kRegionDiscretizationSettings, value);
}
inline std::string toString(QuantityType value) {
  return detail::settingText(kQuantityTypeSettings, value);
}
inline std::string toString(TensorType value) {
  return detail::settingText(kTensorTypeSettings, value);
}
inline std::string toString(Location value) {
  return detail::settingText(kLocationSettings, value);
}
inline std::string toString(DataType value) {
  return detail::settingText(kDataTypeSettings, value);
}
inline std::string toString(InterfaceSide value) {
  return detail::settingText(kInterfaceSideSettings, value);
}
inline std::string toString(FaceAlignment value) {
  return detail::settingText(kFaceAlignmentSettings, value);
}
inline std::string toString(StabilizationOption value) {
  return detail::settingText(kStabilizationOptionSettings, value);
}
inline std::string toString(RampingOption value) {
  return detail::settingText(kRampingOptionSettings, value);
}
inline std::string toString(MappingType value) {
  return detail::settingText(kMappingTypeSettings, value);
}
inline std::string toString(UnmappedValueOption value) {
  return detail::settingText(kUnmappedValueOptionSettings, value);
}

/// Each enumeration prints as its setting string.
template <class Enum, class = std::enable_if_t<std::is_enum_v<Enum>>,
          class = decltype(toString(std::declval<Enum>()))>
std::ostream& operator<<(std::ostream& out, Enum value) {
  return out << toString(value);
}

}  // namespace cosim

// The enumerations of namespace vorn print from there, where argument-dependent lookup
// finds their operators.
namespace vorn {

template <class Enum, class = std::enable_if_t<std::is_enum_v<Enum>>,
          class = decltype(cosim::toString(std::declval<Enum>()))>
std::ostream& operator<<(std::ostream& out, Enum value) {
  return out << cosim::toString(value);
}

}  // namespace vorn
