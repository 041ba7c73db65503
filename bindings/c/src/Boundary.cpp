#include "Boundary.h"

#include <new>
#include <stdexcept>
#include <string>

#include "vorn/Database.h"

namespace cosim::c {

namespace {

// The message stays readable when keeping it fails for want of memory.
constexpr char kMessageLost[] = "out of memory while keeping the message of a failure";

struct LastError {
  std::string text;
  const char* view = "";
};

thread_local LastError lastError;

void keepMessage(const char* first, const char* second = "", const char* third = "") noexcept {
  try {
    lastError.text = first;
    lastError.text += second;
    lastError.text += third;
    lastError.view = lastError.text.c_str();
  } catch (...) {
    lastError.view = kMessageLost;
  }
}

cosim_status fail(cosim_status status, const char* message) noexcept {
  keepMessage(message);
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
    return fail(COSIM_NOT_FOUND, error.what());
  } catch (const Database::WrongType& error) {
    return fail(COSIM_WRONG_TYPE, error.what());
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
