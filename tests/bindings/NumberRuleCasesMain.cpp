// Writes the number rule's cases, one "path<TAB>literal<TAB>type" line each, for the bindings'
// tests in other languages.

#include <fstream>
#include <iostream>

#include "NumberRuleCases.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: number_rule_cases OUTPUT\n";
    return 2;
  }
  std::ofstream out(argv[1]);
  for (const cosim::testing::NumberRuleCase& rule : cosim::testing::numberRuleCases()) {
    out << rule.path << '\t' << rule.literal << '\t' << rule.type << '\n';
  }
  return out ? 0 : 1;
}
