// The one search for what a misspelt name meant, under the rules that keys, setting strings and
// query names give it.

#include <gtest/gtest.h>

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

#include "cosim/Resemblance.h"
#include "support/TestNames.h"

namespace cosim::testing {
namespace {

using settings::closestNames;
using settings::editDistance;
using settings::Resemblance;

// An edit limit that ignores its argument: one edit, however long the name.
std::size_t atMostOne(std::size_t) { return 1; }

// One search and its exact result. An empty rule, {}, leaves the Resemblance at its defaults;
// otherwise the first flag folds punctuation and blanks, the second counts a swap of neighbours as
// one edit, and the function gives the limit.
struct SearchCase {
  std::string label;
  std::string written;
  std::vector<std::string> candidates;
  Resemblance rule;
  std::size_t count;
  std::vector<std::string> expected;
};

// GoogleTest finds this by the argument's namespace, so it has to stay in the namespace of
// SearchCase.
void PrintTo(const SearchCase& search, std::ostream* out) { *out << search.label; }

class ClosestNames : public ::testing::TestWithParam<SearchCase> {};

// Whole vectors are compared, so a wrong order or an extra name fails as well as a missing one.
TEST_P(ClosestNames, FindsWhatTheRuleAllows) {
  const SearchCase& search = GetParam();
  EXPECT_EQ(closestNames(search.written, search.candidates, search.rule, search.count),
            search.expected);
}

// In the first row "getType" is one edit from "getTyp", while "getTypes" and "getTape" are two
// each and keep their listed order. In the second, "abd", "ab" and "abcd" are each one edit from
// "abc"; with two asked for, "abcd" drops out. In the last, "Fluid-12" needs two edits against a
// limit of one.
INSTANTIATE_TEST_SUITE_P(
    Rules, ClosestNames,
    ::testing::Values(
        SearchCase{"nearest first, ties in the candidates' order",
                   "getTyp",
                   {"getTypes", "getType", "getTape"},
                   {},
                   3,
                   {"getType", "getTypes", "getTape"}},
        SearchCase{"fewer asked than resemble: the nearest, ties in the candidates' order",
                   "abc",
                   {"abcde", "abd", "xyz", "abc", "ab", "abcd"},
                   {},
                   2,
                   {"abd", "ab"}},
        SearchCase{"letter case costs nothing", "ISFMU", {"isFMU", "isFluid"}, {}, 1, {"isFMU"}},
        SearchCase{"the name itself is never one", "Force", {"Force", "Forces"}, {}, 1, {"Forces"}},
        SearchCase{"folded, punctuation and blanks cost nothing",
                   "quasi newton",
                   {"Aitken", "Quasi-Newton"},
                   {true, false, atMostOne},
                   1,
                   {"Quasi-Newton"}},
        SearchCase{"a swap of neighbours is one edit where the rule says so",
                   "RampingOptoin",
                   {"RampingOption"},
                   {true, true, atMostOne},
                   1,
                   {"RampingOption"}},
        SearchCase{"and two edits where it does not",
                   "RampingOptoin",
                   {"RampingOption"},
                   {true, false, atMostOne},
                   1,
                   {}},
        SearchCase{"past the limit nothing resembles",
                   "Temperature",
                   {"Pressure"},
                   {false, false, atMostOne},
                   1,
                   {}},
        // Names numbered alike are passed over together where their letters are too far, and
        // those left are still ranked in the candidates' order.
        SearchCase{
            "names that share their letters, ties in the candidates' order",
            "Fluid-3",
            {"Structure-3", "Fluid-12", "Fluid-1", "Structure-1", "Fluid-3x", "Fluid-2", "Fluid-3"},
            {false, false, atMostOne},
            3,
            {"Fluid-1", "Fluid-3x", "Fluid-2"}}),
    NameFromPrint());

// "kitten" takes three edits: k to s, e to i, and a final g. Turning "ab" into "ba" takes two
// substitutions, or one swap where swaps count. From an empty name the distance is the other's
// length.
TEST(EditDistance, CountsEditsWithCaseIgnored) {
  EXPECT_EQ(editDistance("kitten", "sitting"), 3U);
  EXPECT_EQ(editDistance("ABC", "abc"), 0U);
  EXPECT_EQ(editDistance("ab", "ba"), 2U);
  EXPECT_EQ(editDistance("ab", "ba", /*swapsAreOneEdit=*/true), 1U);
  EXPECT_EQ(editDistance("", "abc"), 3U);
}

}  // namespace
}  // namespace cosim::testing
