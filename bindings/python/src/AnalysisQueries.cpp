// Analysis type and stepping, iteration limits, output control and mesh import.

#include "Queries.h"

namespace cosim::python {

// Puts the analysis-wide queries on the extension module, pairing a Python name with a C++
// function, its C++ spelling and a docstring. No argument names are passed, as these queries ask
// about the whole analysis. Results of a bound enumeration type reach Python through the caster in
// Enumerations.h, so bindEnumerations has to fill the class slots before such a query is called.
void bindAnalysisQueries(py::module_& m) {
  bindQuery(m, "get_analysis_type", &getAnalysisType, "getAnalysisType",
            "The analysis type stored at /Settings/AnalysisType. Raises NotFoundError when it is\n"
            "absent and SettingNotAcceptedError for a string other than Steady or Transient.");
  bindQuery(m, "is_steady", &isSteady, "isSteady",
            "True for a steady analysis; fails as get_analysis_type().");
  bindQuery(m, "is_transient", &isTransient, "isTransient",
            "True for a transient analysis; fails as get_analysis_type().");
  bindQuery(m, "is_end_time_based", &isEndTimeBased, "isEndTimeBased",
            "For a transient analysis the stored EndTimeBased; False for a steady one.");
  bindQuery(m, "get_end_time", &getEndTime, "getEndTime",
            "The stored EndTime. Raises NotFoundError when it is absent.");
  // With a 32-bit int, a stored -1 comes out as 4294967295, so a caller cannot tell a negative
  // setting by its sign.
  bindQuery(m, "get_number_of_steps", &getNumberOfSteps, "getNumberOfSteps",
            "The stored NumberOfSteps, its int taken bit for bit as unsigned.");
  bindQuery(m, "is_iterations_only", &isIterationsOnly, "isIterationsOnly",
            "The stored IterationsOnly: only coupling iterations are run.");
  bindQuery(m, "is_optimized_one_way", &isOptimizedOneWay, "isOptimizedOneWay",
            "The stored IsOptimizedOneWay. Raises NotFoundError when it is absent.");

  // No interfaces at all gives False rather than a vacuous True, which keeps the 0 of the
  // iteration limits below for couplings that do have interfaces.
  bindQuery(m, "all_server_transfers", &allServerTransfers, "allServerTransfers",
            "True when there is at least one coupling interface and every one is a server\n"
            "interface.");
  // The cases are ranked. With a stored 5, all-server interfaces give 0 even if the coupling is
  // optimized one-way, an optimized one-way coupling gives 1, and the rest give 5.
  bindQuery(m, "get_maximum_iterations", &getMaximumIterations, "getMaximumIterations",
            "0 when all interfaces are server interfaces, else 1 for an optimized one-way\n"
            "coupling, else the stored MaximumIterations taken as unsigned.");
  bindQuery(m, "get_minimum_iterations", &getMinimumIterations, "getMinimumIterations",
            "As get_maximum_iterations(), with the stored MinimumIterations.");

  bindQuery(m, "get_results_option", &getResultsOption, "getResultsOption",
            "The results option; ProgramControlled when OutputControl/Results/Option is absent.");
  bindQuery(m, "get_ascii_output_option", &getAsciiOutputOption, "getAsciiOutputOption",
            "The ASCII output option: Off, EveryStep or EveryIteration; Off when not set.");
  bindQuery(m, "get_ascii_output_format", &getAsciiOutputFormat, "getAsciiOutputFormat",
            "The ASCII output format name, unchecked; 'Orkt' when not set.");

  // The participant check outranks the tree, so a stored true can still be reported as False.
  bindQuery(m, "is_mesh_import_on_initialization", &isMeshImportOnInitialization,
            "isMeshImportOnInitialization",
            "False as soon as a ULMO participant runs a transient analysis; otherwise the stored\n"
            "AnalysisControl/MeshImportOnInitialization, True when absent.");
}

}  // namespace cosim::python
