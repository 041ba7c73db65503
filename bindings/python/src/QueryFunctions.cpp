// The queries as module functions, expanded from cosim/Queries.def: each one's PEP 8 name is
// its C function's without "cosim_", its parameters are named as there, and its docstring is
// the description's summary with the keys it reads.

#include <string>
#include <string_view>
#include <vector>

#include "Queries.h"
#include "cosim/SettingsCatalogue.h"

namespace cosim::python {

namespace {

// The query of these parameter types, which picks one form of an overloaded query.
template <class... P>
struct Overload {
  template <class R>
  static constexpr auto of(R (*function)(P...)) {
    return function;
  }
};

struct Row {
  std::string_view function;
  std::string_view query;
};

constexpr Row kRows[] = {
#define COSIM_QUERY(family, function, query, arguments, answer) {#function, #query},
#include "cosim/Queries.def"
#undef COSIM_QUERY
};

// The Python name of the C function "function": the two forms of an overloaded C++ query share
// the name of the first.
std::string pythonName(std::string_view function) {
  std::string_view query;
  for (const Row& row : kRows) {
    if (row.function == function) query = row.query;
  }
  constexpr std::string_view prefix = "cosim_";
  for (const Row& row : kRows) {
    if (row.query == query) return std::string(row.function.substr(prefix.size()));
  }
  return std::string(function);
}

std::string_view absenceText(const settings::QueryRead& read) {
  switch (read.absence) {
    case settings::Absence::Required:
      return "required";
    case settings::Absence::NotRequired:
      return "optional";
    case settings::Absence::Default:
    case settings::Absence::ProgramDecides:
      break;
  }
  return read.key->whenAbsent;
}

// The summary, then each key the query reads with what its absence gives.
std::string summaryOf(std::string_view function) {
  const settings::QueryDescription* description = settings::findQueryDescription(function);
  if (description == nullptr) return "";
  std::string text(description->summary);
  if (!description->reads.empty()) text += "\n\nReads:";
  for (const settings::QueryRead& read : description->reads) {
    text += "\n  ";
    text += read.key->pattern;
    text += read.absence == settings::Absence::Default ||
                    read.absence == settings::Absence::ProgramDecides
                ? " (when absent: "
                : " (";
    text += absenceText(read);
    if (!read.key->condition.text.empty()) {
      text += "; ";
      text += read.key->condition.text;
    }
    text += ")";
  }
  return text;
}

#define PYTHON_PARAMETERS_NONE
#define PYTHON_PARAMETERS_NAME(a) const std::string&
#define PYTHON_PARAMETERS_NAMES(a, b) const std::string&, const std::string&
#define PYTHON_PARAMETERS_NAME_SIDE(a) const std::string&, vorn::InterfaceSide
#define PYTHON_PARAMETERS_NAMES_SIDE(a, b) \
  const std::string&, const std::string&, vorn::InterfaceSide
#define PYTHON_PARAMETERS_PARTICIPANT_TYPE ParticipantType
#define PYTHON_NAMES_NONE
#define PYTHON_NAMES_NAME(a) , #a
#define PYTHON_NAMES_NAMES(a, b) , #a, #b
#define PYTHON_NAMES_NAME_SIDE(a) , #a, "side"
#define PYTHON_NAMES_NAMES_SIDE(a, b) , #a, #b, "side"
#define PYTHON_NAMES_PARTICIPANT_TYPE , "participant_type"

}  // namespace

void bindQueries(py::module_& module, std::string_view family) {
#define COSIM_QUERY(rowFamily, function, query, arguments, answer)                              \
  if (family == #rowFamily) {                                                                   \
    const std::string name = pythonName(#function);                                             \
    const std::string summary = summaryOf(#function);                                           \
    bindQuery(module, name.c_str(), Overload<PYTHON_PARAMETERS_##arguments>::of(query), #query, \
              summary.c_str() PYTHON_NAMES_##arguments);                                        \
  }
#include "cosim/Queries.def"
#undef COSIM_QUERY
}

}  // namespace cosim::python
