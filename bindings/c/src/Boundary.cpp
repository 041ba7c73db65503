#include "Boundary.h"

#include <algorithm>
#include <cstddef>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>

#include "vorn/Database.h"

namespace cosim::c {

namespace {

// The message stays readable when keeping it fails for want of memory.
constexpr char kMessageLost[] = "out of memory while keeping the message of a failure";

struct LastError {
  std::string text;
  std::string stack;
  const char* view = "";
  const char* stackView = "";
};

thread_local LastError lastError;

void keepMessage(const char* first, const char* second = "", const char* third = "") noexcept {
  try {
    lastError.text = first;
    lastError.text += second;
    lastError.text += third;
    lastError.stack.clear();
    lastError.view = lastError.text.c_str();
  } catch (...) {
    lastError.view = kMessageLost;
  }
  lastError.stackView = "";
}

cosim_status fail(cosim_status status, const char* message) noexcept {
  keepMessage(message);
  return status;
}

// A store error's what() is its text, then the call stack at the throw, one frame a line;
// the text holds no line break (the store escapes control characters), so the first one
// parts the two.
cosim_status failWithStoreError(cosim_status status, const Database::Exception& error) noexcept {
  const std::string_view whole = error.what();
  const std::size_t lineEnd = std::min(whole.find('\n'), whole.size());
  try {
    lastError.text.assign(whole.substr(0, lineEnd));
    lastError.stack.assign(whole.substr(std::min(lineEnd + 1, whole.size())));
    lastError.view = lastError.text.c_str();
    lastError.stackView = lastError.stack.c_str();
  } catch (...) {
    lastError.view = kMessageLost;
    lastError.stackView = "";
  }
  return status;
}

}  // namespace

cosim_status failWithCurrentException(const char* function) noexcept {
  try {
    throw;
  } catch (const InterfaceError& error) {
    if (error.namesFunction()) {
      keepMessage(function, ": ", error.what());
    } else {
      keepMessage(error.what());
    }
    return error.status();
  } catch (const Database::NotFound& error) {
    return failWithStoreError(COSIM_NOT_FOUND, error);
  } catch (const Database::WrongType& error) {
    return failWithStoreError(COSIM_WRONG_TYPE, error);
  } catch (const Database::Exception& error) {
    return failWithStoreError(COSIM_OTHER, error);
  } catch (const std::bad_alloc& error) {
    return fail(COSIM_OUT_OF_MEMORY, error.what());
  } catch (const std::runtime_error& error) {
    // A query refuses with a plain std::runtime_error: a setting string that it does not
    // accept, or one of its own few refusals (an unsupported side, a side without regions).
    return fail(COSIM_NOT_ACCEPTED, error.what());
  } catch (const std::exception& error) {
    return fail(COSIM_OTHER, error.what());
  } catch (...) {
    return fail(COSIM_OTHER, "unknown exception");
  }
}

}  // namespace cosim::c

extern "C" const char* cosim_last_error_message(void) { return cosim::c::lastError.view; }

extern "C" const char* cosim_last_error_stack(void) { return cosim::c::lastError.stackView; }
