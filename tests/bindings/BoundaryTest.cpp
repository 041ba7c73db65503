/*
 * Checks what cosim::c::guard makes of an exception that leaves the callable it runs: the status
 * it returns, and the message and call stack it keeps for the C error functions. Each row of a
 * table throws one kind of exception, and a single parameterised test runs them all through the
 * same assertions. A separate test covers how long a message lasts and which thread can see it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <ostream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "Boundary.h"
#include "vorn/Database.h"

namespace {

struct ThrownCase {
  const char* name;
  std::function<void()> raise;
  int status;
  std::string message;
  bool fromStore = false;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the raw
// bytes of the struct.
void PrintTo(const ThrownCase& thrownCase, std::ostream* out) { *out << thrownCase.name; }

class CBoundary : public ::testing::TestWithParam<ThrownCase> {};

TEST_P(CBoundary, TurnsTheExceptionIntoItsStatusAndMessage) {
  const ThrownCase& thrownCase = GetParam();
  EXPECT_EQ(cosim::c::guard("cosim_example", thrownCase.raise), thrownCase.status);
  EXPECT_EQ(cosim_last_error_message(), thrownCase.message);
  // The store's call stack is kept apart from its message, where the platform gives one.
  const std::string stack = cosim_last_error_stack();
  const bool platformHasStacks = !StackTrace::print().empty();
  // Both sides are booleans, so a stack is demanded for a store error on a platform with stacks,
  // and forbidden in the other three combinations.
  EXPECT_EQ(!stack.empty(), thrownCase.fromStore && platformHasStacks) << stack;
}

// An InterfaceError gets the function's name in front of its message, as in "cosim_example: key is
// null", unless its third argument is false, as for the refused file.
INSTANTIATE_TEST_SUITE_P(
    Exceptions, CBoundary,
    ::testing::Values(
        ThrownCase{"NotFound", [] { throw Database::NotFound("/Settings", "find: EndTime"); },
                   COSIM_NOT_FOUND, "Exception: NotFound: find: EndTime at /Settings", true},
        ThrownCase{
            "WrongType",
            [] { throw Database::WrongType("/Settings", "find<int>: Steps, found: string"); },
            COSIM_WRONG_TYPE, "Exception: WrongType: find<int>: Steps, found: string at /Settings",
            true},
        ThrownCase{"StoreException", [] { throw Database::Exception("store"); }, COSIM_OTHER,
                   "Exception: store", true},
        ThrownCase{"RuntimeError",
                   [] { throw std::runtime_error("getAnalysisTypeEnum: unsupported x"); },
                   COSIM_NOT_ACCEPTED, "getAnalysisTypeEnum: unsupported x"},
        ThrownCase{"BadAlloc", [] { throw std::bad_alloc(); }, COSIM_OUT_OF_MEMORY,
                   std::bad_alloc().what()},
        ThrownCase{"LogicError", [] { throw std::logic_error("broken"); }, COSIM_OTHER, "broken"},
        ThrownCase{"NotAnException", [] { throw 42; }, COSIM_OTHER, "unknown exception"},
        ThrownCase{"NullArgument",
                   [] { throw cosim::c::InterfaceError(COSIM_INVALID_ARGUMENT, "key is null"); },
                   COSIM_INVALID_ARGUMENT, "cosim_example: key is null"},
        ThrownCase{
            "RefusedFile",
            [] { throw cosim::c::InterfaceError(COSIM_FILE_REFUSED, "a.json:1:1: : bad", false); },
            COSIM_FILE_REFUSED, "a.json:1:1: : bad"}),
    [](const ::testing::TestParamInfo<ThrownCase>& thrown) {
      return std::string(thrown.param.name);
    });

TEST(CBoundaryMessages, StayUntilTheNextFailureAndBelongToTheirThread) {
  EXPECT_EQ(cosim::c::guard("cosim_example", [] { throw std::logic_error("first"); }), COSIM_OTHER);
  EXPECT_EQ(cosim::c::guard("cosim_example", [] {}), COSIM_OK);
  EXPECT_STREQ(cosim_last_error_message(), "first");
  // The new thread has had no failure, so it reads an empty message although this thread still
  // holds "first".
  std::string other;
  std::thread([&] { other = cosim_last_error_message(); }).join();
  EXPECT_EQ(other, "");
}

}  // namespace
