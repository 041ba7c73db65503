#pragma once
// The number rule's cases for every binding: each real key of the catalogue given an integer,
// each integer key given a real without a fraction, with the type that the loader stores.

#include <string>
#include <vector>

namespace cosim::testing {

struct NumberRuleCase {
  std::string path;     // a concrete key: "A" for every name the set-up chooses
  std::string literal;  // "1" (an integer) or "2.0" (a real)
  std::string type;     // what the loader stores for the literal at the key
};

/// The cases, and one key that the catalogue does not know with each literal. Loads each
/// case's file into the settings tree, which is left empty.
std::vector<NumberRuleCase> numberRuleCases();

}  // namespace cosim::testing
