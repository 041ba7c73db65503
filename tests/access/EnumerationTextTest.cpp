// The setting string of every enumeration value, from the family headers' tables.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <type_traits>

#include "cosim/CosimulationSettings.h"

namespace {

// Every entry of "table" prints as its text, through toString and through operator<<.
template <class Table>
void expectEveryEntryPrints(const Table& table) {
  // The table supplies both the value and the expected text, so this proves that printing agrees
  // with the table, not that the table is complete.
  for (const auto& entry : table) {
    EXPECT_EQ(cosim::toString(entry.value), entry.text);
    std::ostringstream out;
    // The operator is checked separately from toString, since callers can stream a value directly.
    out << entry.value;
    EXPECT_EQ(out.str(), entry.text);
  }
}

TEST(EnumerationText, NamesEveryValueOfEveryTable) {
  // The tables are listed by hand: a new enumeration is covered only once its table is added here.
  expectEveryEntryPrints(cosim::kAnalysisTypeSettings);
  expectEveryEntryPrints(cosim::kResultsOptionSettings);
  expectEveryEntryPrints(cosim::kParticipantTypeSettings);
  expectEveryEntryPrints(cosim::kTopologySettings);
  expectEveryEntryPrints(cosim::kRegionDiscretizationSettings);
  expectEveryEntryPrints(cosim::kQuantityTypeSettings);
  expectEveryEntryPrints(cosim::kTensorTypeSettings);
  expectEveryEntryPrints(cosim::kLocationSettings);
  expectEveryEntryPrints(cosim::kDataTypeSettings);
  expectEveryEntryPrints(cosim::kInterfaceSideSettings);
  expectEveryEntryPrints(cosim::kFaceAlignmentSettings);
  expectEveryEntryPrints(cosim::kStabilizationOptionSettings);
  expectEveryEntryPrints(cosim::kRampingOptionSettings);
  expectEveryEntryPrints(cosim::kMappingTypeSettings);
  expectEveryEntryPrints(cosim::kUnmappedValueOptionSettings);
}

TEST(EnumerationText, ShowsAValueWithoutASettingStringByItsNumber) {
  // 42 has no entry in the table, so the number itself is printed and nothing is thrown.
  EXPECT_EQ(cosim::toString(static_cast<cosim::ParticipantType>(42)), "42");
  std::ostringstream out;
  // This also holds InterfaceSide to having no setting string for zero, so a zero-initialised side
  // shows up as "0" and not as a side.
  out << static_cast<vorn::InterfaceSide>(0);
  EXPECT_EQ(out.str(), "0");
}

TEST(EnumerationText, ReachesTheEnumerationsOfVornUnderCosim) {
  // Checked at compile time: the cosim names must be the very same types, not look-alike copies,
  // or values could not pass between the two namespaces without a cast.
  static_assert(std::is_same_v<cosim::InterfaceSide, vorn::InterfaceSide>);
  static_assert(std::is_same_v<cosim::AnalysisType, vorn::AnalysisType>);
  static_assert(std::is_same_v<cosim::QuantityType, vorn::QuantityType>);
  static_assert(std::is_same_v<cosim::TensorType, vorn::TensorType>);
  static_assert(std::is_same_v<cosim::Location, vorn::Location>);
  static_assert(std::is_same_v<cosim::RegionDiscretizationType, vorn::RegionDiscretizationType>);
  EXPECT_EQ(cosim::toString(cosim::InterfaceSide::Two), "Two");
}

}  // namespace
