#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <typeinfo>
#include <vector>

#include "support/SettingsTest.h"
#include "vorn/Database.h"

namespace {

using cosim::testing::SettingsTest;
using StoredTypeNames = SettingsTest;

// The lines of a trace: each frame follows a newline of its own.
std::vector<std::string> framesOf(const std::string& trace) {
  std::vector<std::string> frames;
  std::size_t start = 0;
  while (start < trace.size()) {
    EXPECT_EQ(trace[start], '\n') << trace;
    const std::size_t end = trace.find('\n', start + 1);
    frames.push_back(trace.substr(start + 1, end == std::string::npos ? end : end - start - 1));
    start = end == std::string::npos ? trace.size() : end;
  }
  return frames;
}

struct Demangled {
  const char* runTimeName;
  const char* readable;
};

// The names that every compiler spells alike; the store compares bool's by text.
TEST(TypeDemangle, NamesFundamentalTypesAlikeOnEveryPlatform) {
  const Demangled cases[] = {
      {typeid(bool).name(), "bool"},
      {typeid(int).name(), "int"},
      {typeid(double).name(), "double"},
      {typeid(char).name(), "char"},
      {typeid(unsigned int).name(), "unsigned int"},
      // A name that is readable already passes unchanged.
      {"bool", "bool"},
      {"Settings", "Settings"},
  };
  for (const Demangled& c : cases) {
    EXPECT_EQ(TypeDemangle()(c.runTimeName), c.readable) << c.runTimeName;
  }
}

TEST_F(StoredTypeNames, BoolIsNamedAsTheRunTimeNameOfBoolDemangles) {
  tree.set("/Settings/Flag", false);
  EXPECT_EQ(tree.type("/Settings/Flag"), TypeDemangle()(typeid(bool).name()));
  EXPECT_EQ(tree.type("/Settings/Flag"), "bool");
}

#if defined(_WIN32) || defined(__GLIBC__)
TEST(StackTrace, GivesOneNonEmptyLineAFrame) {
  const std::vector<std::string> frames = framesOf(StackTrace::print());
  // This test, the test runner and the program's start at least.
  ASSERT_GE(frames.size(), 3u);
  for (const std::string& frame : frames) EXPECT_FALSE(frame.empty());
}

TEST(StackTrace, ErrorsOfTheStoreShowTheStoreLibraryOnTheirStack) {
  const std::string text = Database::NotFound("/Settings", "find: Key").what();
  const std::size_t stack = text.find('\n');
  ASSERT_NE(stack, std::string::npos) << text;
  EXPECT_EQ(text.substr(0, stack), "Exception: NotFound: find: Key at /Settings");
  // The frames of the error's constructors lie in the store library, whatever its file is
  // called on the platform.
  EXPECT_NE(text.find("Vorn.Kernel", stack), std::string::npos) << text;
}
#endif

}  // namespace
