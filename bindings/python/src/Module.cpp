// The extension module behind the cosim_settings package.

#include <pybind11/pybind11.h>

#include "Enumerations.h"
#include "Errors.h"
#include "Queries.h"
#include "SettingsTree.h"
#include "cosim/Version.h"

PYBIND11_MODULE(_native, module) {
  module.doc() =
      "Typed questions about the set-up of a coupled analysis, read from the process-wide\n"
      "settings tree under /Settings.";
  module.attr("__version__") = cosim::kVersion;
  cosim::python::bindErrors(module);
  cosim::python::bindEnumerations(module);
  cosim::python::bindSettingsTree(module);
  cosim::python::bindQueries(module, "ANALYSIS");
  // The side form of get_region_discretization first: only a str second argument, which
  // the side does not take without conversion, then reaches the region form.
  cosim::python::bindQueries(module, "INTERFACES");
  cosim::python::bindQueries(module, "PARTICIPANTS");
  cosim::python::bindQueries(module, "TRANSFERS");
}
