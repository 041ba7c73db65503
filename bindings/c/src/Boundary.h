#pragma once
// The one place where C++ exceptions end: every entry point of the C interface runs its body
// through guard(), which turns whatever was thrown into a status and the thread's last error.

#include <exception>
#include <string>

#include "cosim/CosimulationSettingsC.h"

namespace cosim::c {

/// A failure that the C interface itself finds (a null pointer, a buffer too small, a refused
/// settings file), with the status it stands for.
class InterfaceError : public std::exception {
 public:
  /// When "namesFunction", the message is prefixed with the entry point's name, as "text"
  /// says what is wrong with its arguments; otherwise it is passed on as it is.
  InterfaceError(cosim_status status, std::string text, bool namesFunction = true)
      : _status(status), _text(std::move(text)), _namesFunction(namesFunction) {}
  const char* what() const noexcept override { return _text.c_str(); }
  cosim_status status() const { return _status; }
  bool namesFunction() const { return _namesFunction; }

 private:
  cosim_status _status;
  std::string _text;
  bool _namesFunction;
};

/// The status of the exception being handled, which becomes the last error of this thread.
/// Call only inside a catch block.
cosim_status failWithCurrentException(const char* function) noexcept;

/// Runs "body" and returns COSIM_OK, or the status of whatever it threw.
template <class Body>
cosim_status guard(const char* function, Body&& body) noexcept {
  try {
    body();
    return COSIM_OK;
  } catch (...) {
    return failWithCurrentException(function);
  }
}

}  // namespace cosim::c
