#pragma once
// Names for the cases of parameterised tests: each case prints as the label its table gives it,
// and the test is named after that print, so that listings and failures read like the table.

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace cosim::testing {

/// "text" as a test name: letters and digits kept, every other run of characters one "_".
inline std::string testNameOf(const std::string& text) {
  std::string name;
  bool gap = false;
  for (const char c : text) {
    if (std::isalnum(static_cast<unsigned char>(c)) != 0) {
      if (gap && !name.empty()) name += '_';
      name += c;
      gap = false;
    } else {
      gap = true;
    }
  }
  return name;
}

/// The name generator of INSTANTIATE_TEST_SUITE_P: each case named after its printed parameter.
struct NameFromPrint {
  template <class Param>
  std::string operator()(const ::testing::TestParamInfo<Param>& info) const {
    return testNameOf(::testing::PrintToString(info.param));
  }
};

}  // namespace cosim::testing
