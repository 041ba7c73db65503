#include "Enumerations.h"

// The casters of lists and optionals, which no name of this file shows in use.
#include <pybind11/stl.h>  // IWYU pragma: keep

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "Package.h"

namespace cosim::python {
namespace {

// A C++ enumerator and its number, those without a setting string too.
struct Enumerator {
  const char* name;
  int number;
};

#define COSIM_VALUE(enumerator, number, cEnumerator, text) Enumerator{#enumerator, number},
#define COSIM_VALUE_WITHOUT_STRING(enumerator, number, cEnumerator) Enumerator{#enumerator, number},
#define COSIM_ENUMERATION(space, Type, cType, table, values) \
  constexpr auto enumeratorsOf(space::Type) { return std::array{values}; }
#include "cosim/Enumerations.def"
#undef COSIM_ENUMERATION
#undef COSIM_VALUE_WITHOUT_STRING
#undef COSIM_VALUE

// The member's name is the C++ enumerator's; "None" is a Python keyword, so it is "None_".
std::string memberName(const char* enumerator) {
  std::string name = enumerator;
  if (name == "None") name += '_';
  return name;
}

// str() and format() give the setting string (the member's name for the one value without
// one), as a name prints; a number's format ("d", "x", "5.1f", ...) gives the number.
py::object formatMember(py::handle member, const std::string& formatSpecifier) {
  static const std::string numberTypes = "bcdeEfFgGnoxX%";
  if (!formatSpecifier.empty() && numberTypes.find(formatSpecifier.back()) != std::string::npos) {
    return py::module_::import("builtins").attr("int").attr("__format__")(member, formatSpecifier);
  }
  return py::str(member).attr("__format__")(formatSpecifier);
}

template <class Enum>
void bindEnumeration(py::module_& module, const py::object& intEnum) {
  std::vector<std::pair<std::string, int>> members;
  for (const Enumerator& entry : enumeratorsOf(Enum{})) {
    members.emplace_back(memberName(entry.name), entry.number);
  }
  std::stable_sort(members.begin(), members.end(),
                   [](const auto& a, const auto& b) { return a.second < b.second; });

  py::list items;
  for (const auto& [name, value] : members) items.append(py::make_tuple(name, value));
  const char* name = BoundEnum<Enum>::name;
  py::object cls =
      intEnum(name, items, py::arg("module") = kPackageName, py::arg("qualname") = name);
  cls.attr("__doc__") = std::string("The C++ enumeration ") + name +
                        ", with its numbers; 'setting' is the member's setting string, which "
                        "str() and format() give.";
  py::object property = py::module_::import("builtins").attr("property");
  cls.attr("setting") = property(py::cpp_function(
      [](py::handle member) {
        return settingStringOf<Enum>(static_cast<Enum>(member.cast<int>()));
      },
      py::doc("The setting string that selects this member in the settings tree; None for "
              "FaceAlignment.Unrecognized, the one member without one.")));
  // The same under every Python 3: IntEnum's own str() and format() changed in 3.11.
  cls.attr("__repr__") = py::cpp_function(
      [name](py::handle member) {
        return std::string(name) + "." + member.attr("name").cast<std::string>();
      },
      py::is_method(cls));
  cls.attr("__str__") = py::cpp_function(
      [](py::handle member) {
        const auto setting = settingStringOf<Enum>(static_cast<Enum>(member.cast<int>()));
        return setting ? *setting : member.attr("name").cast<std::string>();
      },
      py::is_method(cls));
  cls.attr("__format__") = py::cpp_function(formatMember, py::is_method(cls));
  module.attr(name) = cls;
  enumClass<Enum>() = cls.release();
}

template <class Enum>
bool settingOfMember(py::handle object, std::optional<std::string>& setting, bool& isMember) {
  // Returning true ends the || fold in settingOfAny, so the remaining classes are not tried.
  if (isMember || !py::isinstance(object, enumClass<Enum>())) return false;
  isMember = true;
  setting = settingStringOf<Enum>(static_cast<Enum>(object.cast<int>()));
  return true;
}

}  // namespace

std::optional<std::string> settingStringOfMember(py::handle object, bool& isMember) {
  isMember = false;
  std::optional<std::string> setting;
#define COSIM_ENUMERATION(space, Type, cType, table, values) \
  if (settingOfMember<space::Type>(object, setting, isMember)) return setting;
#include "cosim/Enumerations.def"
#undef COSIM_ENUMERATION
  return setting;
}

void bindEnumerations(py::module_& module) {
  const py::object intEnum = py::module_::import("enum").attr("IntEnum");
#define COSIM_ENUMERATION(space, Type, cType, table, values) \
  bindEnumeration<space::Type>(module, intEnum);
#include "cosim/Enumerations.def"
#undef COSIM_ENUMERATION
}

}  // namespace cosim::python
