#pragma once
// A text that the loader refuses, with the place and reason it must name; the table tests of
// several files instantiate the refusal tests with their own cases.

#include <gtest/gtest.h>

#include <cstddef>
#include <ostream>

#include "support/SettingsTest.h"

namespace cosim::testing {

struct RefusalCase {
  const char* name;
  const char* json;
  std::size_t line;
  std::size_t column;
  const char* pointer;
  const char* reason;  // null for syntax errors left in the parser's words
};

inline void PrintTo(const RefusalCase& refusal, std::ostream* out) { *out << refusal.name; }

class SettingsFileRefusal : public SettingsTest,
                            public ::testing::WithParamInterface<RefusalCase> {};

}  // namespace cosim::testing
