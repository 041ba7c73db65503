#pragma once
// The library's exceptions as one small Python hierarchy under CosimSettingsError.

#include <pybind11/pybind11.h>

#include <string>

namespace cosim::python {

namespace py = pybind11;

/// Creates the exception classes in "module" and translates every library exception that
/// reaches Python: store errors, rejected setting strings and settings-file errors.
void bindErrors(py::module_& module);

/// The library's "text", which may hold the bytes of a path that are not UTF-8 (names a file
/// system allows), as a str: those bytes are written as \xNN escapes.
py::str readableText(const std::string& text);

/// Raises SettingsFileError for a mapping that cannot be written as a settings file, placed
/// by its JSON pointer alone.
[[noreturn]] void raiseSettingsFileError(const std::string& file, const std::string& pointer,
                                         const std::string& reason);

}  // namespace cosim::python
