#pragma once
// The settings tree from Python: load, loads, load_dict, dump, dumps, to_dict, clear, and
// the writes set, mkdir, link and remove.

#include <pybind11/pybind11.h>

namespace cosim::python {

namespace py = pybind11;

void bindSettingsTree(py::module_& module);

}  // namespace cosim::python
