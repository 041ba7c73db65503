#pragma once
// A Python mapping in the settings-file form, written as the text of a settings file so that
// the one loader applies its mapping and its refusals to it.

#include <pybind11/pybind11.h>

#include <string>

namespace cosim::python {

namespace py = pybind11;

/// The settings-file text of "mapping": dicts as objects ({"$link": "/key"} stays a link),
/// lists and tuples as arrays, bool, int, float and str as themselves, None as null, an
/// enumeration member as its setting string. What JSON cannot hold (a key that is not a str,
/// a float that is not finite, any other type) raises SettingsFileError naming "file" and
/// the member's JSON pointer; what JSON holds and the loader refuses is left to the loader.
std::string settingsText(py::handle mapping, const std::string& file);

}  // namespace cosim::python
