/*
 * Builds a Python IntEnum class for each enumeration in AllEnums and turns members back into their
 * setting strings. Names and numbers come from the settingStringsOf tables, so Python follows the
 * C++ definitions. Each finished class goes into the module and into its enumClass slot, which the
 * type casters and settingStringOfMember read. bindEnumerations must therefore run before either
 * of them is used.
 */
#include "Enumerations.h"

// The casters of lists and optionals, which no name of this file shows in use.
#include <pybind11/stl.h>  // IWYU pragma: keep

#include <algorithm>
#include <string>
#include <type_traits>  // IWYU pragma: keep
#include <utility>
#include <vector>

#include "Package.h"

namespace cosim::python {
namespace {

// An empty tag that carries a list of types, so that bindAll and settingOfAny can deduce the pack
// from an argument. A type added to AllEnums also needs a BoundEnum specialisation and a
// settingStringsOf table.
template <class... Enum>
struct EnumList {};

using AllEnums = EnumList<vorn::AnalysisType, ResultsOption, ParticipantType, Topology,
                          vorn::RegionDiscretizationType, vorn::QuantityType, vorn::TensorType,
                          vorn::Location, DataType, vorn::InterfaceSide, FaceAlignment,
                          StabilizationOption, RampingOption, MappingType, UnmappedValueOption>;

// The C++ enumerator's name, from its setting string: blanks and hyphens dropped, and for a
// participant type code "-" written as "_". "None" is a Python keyword, so it becomes "None_".
template <class Enum>
std::string memberName(const char* settingString) {
  // "MECH-SRV" becomes MECH_SRV as a participant type, while "Mesh Region" becomes MeshRegion.
  std::string name;
  for (const char* c = settingString; *c != '\0'; ++c) {
    if (*c == '-' && std::is_same_v<Enum, ParticipantType>) {
      name += '_';
    } else if (*c != ' ' && *c != '-') {
      name += *c;
    }
  }
  if (name == "None") name += '_';
  return name;
}

template <class Enum>
void bindEnumeration(py::module_& module, const py::object& intEnum) {
  std::vector<std::pair<std::string, int>> members;
  for (const auto& entry : settingStringsOf(Enum{})) {
    members.emplace_back(memberName<Enum>(entry.text), static_cast<int>(entry.value));
  }
  // The one face alignment that no setting string selects.
  if constexpr (std::is_same_v<Enum, FaceAlignment>) {
    // Without this member, returning Unrecognized to Python would fail, because calling an IntEnum
    // with an unknown number raises ValueError.
    members.emplace_back("Unrecognized", static_cast<int>(FaceAlignment::Unrecognized));
  }
  // Members are listed by number. Where two share a number, Python makes the first the member and
  // the later one its alias, so the stable sort lets the table's order decide.
  std::stable_sort(members.begin(), members.end(),
                   [](const auto& a, const auto& b) { return a.second < b.second; });

  py::list items;
  for (const auto& [name, value] : members) items.append(py::make_tuple(name, value));
  const char* name = BoundEnum<Enum>::name;
  // Without an explicit module, enum would guess it from the calling frame; pickle finds the class
  // by these two names.
  py::object cls =
      intEnum(name, items, py::arg("module") = kPackageName, py::arg("qualname") = name);
  cls.attr("__doc__") = std::string("The C++ enumeration ") + name +
                        ", with its numbers; 'setting' is the member's setting string.";
  py::object property = py::module_::import("builtins").attr("property");
  // Added after the class exists, so that enum does not take it for a member.
  cls.attr("setting") = property(py::cpp_function(
      [](py::handle member) {
        return settingStringOf<Enum>(static_cast<Enum>(member.cast<int>()));
      },
      py::doc("The setting string that selects this member in the settings tree; None for "
              "FaceAlignment.Unrecognized, the one member without one.")));
  module.attr(name) = cls;
  // The slot takes over the reference and never gives it back. This comes last because release()
  // leaves cls empty.
  enumClass<Enum>() = cls.release();
}

template <class... Enum>
void bindAll(py::module_& module, EnumList<Enum...>) {
  const py::object intEnum = py::module_::import("enum").attr("IntEnum");
  (bindEnumeration<Enum>(module, intEnum), ...);
}

template <class Enum>
bool settingOfMember(py::handle object, std::optional<std::string>& setting, bool& isMember) {
  // Returning true ends the || fold in settingOfAny, so the remaining classes are not tried.
  if (isMember || !py::isinstance(object, enumClass<Enum>())) return false;
  isMember = true;
  setting = settingStringOf<Enum>(static_cast<Enum>(object.cast<int>()));
  return true;
}

template <class... Enum>
std::optional<std::string> settingOfAny(py::handle object, bool& isMember, EnumList<Enum...>) {
  std::optional<std::string> setting;
  (settingOfMember<Enum>(object, setting, isMember) || ...);
  return setting;
}

}  // namespace

std::optional<std::string> settingStringOfMember(py::handle object, bool& isMember) {
  // A true left over from the caller would make settingOfMember turn down every class. Afterwards,
  // an empty result with isMember true means a member without a setting string, and with false no
  // member at all.
  isMember = false;
  return settingOfAny(object, isMember, AllEnums{});
}

void bindEnumerations(py::module_& module) { bindAll(module, AllEnums{}); }

}  // namespace cosim::python
