// The extension module cosim_settings._mpi: the collective load of MPI jobs, built where MPI
// is found, apart from _native so that importing the package never loads MPI.

#include <mpi.h>
#include <pybind11/pybind11.h>

#include <string>

#include "vorn/SettingsFileOnAllRanks.h"

namespace py = pybind11;

PYBIND11_MODULE(_mpi, module) {
  module.doc() = "The collective load of MPI jobs behind cosim_settings.mpi.";
  // The package's module registers the translation of the loader's errors into
  // SettingsFileError and the rest of the package's errors.
  py::module_::import("cosim_settings._native");
  module.def(
      "load_file_on_all_ranks",
      [](const std::string& path, int commHandle, int root) {
        vorn::loadSettingsFileOnAllRanks(path, MPI_Comm_f2c(commHandle), root);
      },
      py::arg("path"), py::arg("comm_handle"), py::arg("root"),
      "vorn::loadSettingsFileOnAllRanks on the communicator of Fortran handle 'comm_handle'.");
}
