#pragma once
// The settings queries as module functions, expanded from cosim/Queries.def; pybind11
// converts the arguments and the answer (enumerations through Enumerations.h, lists of names
// as lists of str).

#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <string>
#include <string_view>

#include "Enumerations.h"
#include "Names.h"

namespace cosim::python {

namespace py = pybind11;

/// A query's parameter as Python passes it: names as str only.
template <class P>
struct PythonParameter {
  using type = P;
};
template <>
struct PythonParameter<const std::string&> {
  using type = Name;
};

/// Binds "query" as "pythonName"; its docstring is "summary" followed by the C++ query's name.
/// "parameterNames" name the parameters in PEP 8 style.
template <class R, class... P, class... Names>
void bindQuery(py::module_& module, const char* pythonName, R (*query)(P...), const char* cppName,
               const char* summary, Names... parameterNames) {
  static_assert(sizeof...(Names) == sizeof...(P), "one name per parameter");
  const std::string doc = std::string(summary) + "\n\nC++: cosim::" + cppName;
  module.def(
      pythonName,
      [query](typename PythonParameter<P>::type... arguments) { return query(arguments...); },
      doc.c_str(), py::arg(parameterNames)...);
}

/// Binds the queries of "family" (ANALYSIS, PARTICIPANTS, INTERFACES or TRANSFERS, as the rows
/// of Queries.def name it).
void bindQueries(py::module_& module, std::string_view family);

}  // namespace cosim::python
