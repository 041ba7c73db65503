#pragma once
// Shared test helpers: a fixture that starts every test on an empty settings tree, and
// assertions on the type and first line of a thrown error.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "vorn/Database.h"

namespace cosim::testing {

/// Every test starts on an empty tree and writes through "tree", a handle on the root.
class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override { Database::clear(); }
  void TearDown() override { Database::clear(); }

  Database tree;
};

/// The first line of an error text: store errors append the call stack after a newline.
inline std::string firstLine(const char* text) {
  const std::string all = text;
  return all.substr(0, all.find('\n'));
}

}  // namespace cosim::testing

/// Expects "statement" to throw "ExceptionType" whose what() has "expected" as its first line.
#define EXPECT_THROW_MESSAGE(statement, ExceptionType, expected)                     \
  do {                                                                               \
    try {                                                                            \
      statement;                                                                     \
      ADD_FAILURE() << "no exception from " #statement;                              \
    } catch (const ExceptionType& error) {                                           \
      EXPECT_EQ(::cosim::testing::firstLine(error.what()), std::string(expected));   \
    } catch (const std::exception& error) {                                          \
      ADD_FAILURE() << "wrong exception type from " #statement ": " << error.what(); \
    }                                                                                \
  } while (false)
