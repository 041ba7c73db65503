#pragma once
// The query enumerations as Python enum.IntEnum classes with the C++ numbers, and the
// pybind11 conversions between the two.

#include <pybind11/pybind11.h>

#include <climits>
#include <optional>
#include <string>
#include <type_traits>

#include "cosim/CosimulationSettings.h"

namespace cosim::python {

namespace py = pybind11;

/// One enumeration as Python sees it: its class name, that of the C++ type; its setting
/// strings are those of cosim::settingStringsOf. Unspecialised for types that are not bound.
template <class Enum>
struct BoundEnum : std::false_type {};

#define COSIM_ENUMERATION(space, Type, cType, table, values) \
  template <>                                                \
  struct BoundEnum<space::Type> : std::true_type {           \
    static constexpr char name[] = #Type;                    \
  };
#include "cosim/Enumerations.def"
#undef COSIM_ENUMERATION

/// The Python class of "Enum", created by bindEnumerations.
template <class Enum>
py::handle& enumClass() {
  // Kept for the life of the process: the interpreter may outlive static destructors.
  static py::handle cls;
  return cls;
}

/// The setting string of "value", or nothing for a value without one.
template <class Enum>
std::optional<std::string> settingStringOf(Enum value) {
  for (const auto& entry : settingStringsOf(Enum{})) {
    if (entry.value == value) return std::string(entry.text);
  }
  return std::nullopt;
}

/// The value whose setting string is "text", or nothing.
template <class Enum>
std::optional<Enum> enumFromSetting(const std::string& text) {
  for (const auto& entry : settingStringsOf(Enum{})) {
    if (text == entry.text) return entry.value;
  }
  return std::nullopt;
}

/// The setting string of a member of one of the bound classes, or nothing when "object" is
/// none (or a member without a setting string, which sets "isMember").
std::optional<std::string> settingStringOfMember(py::handle object, bool& isMember);

/// Creates every enumeration class in "module".
void bindEnumerations(py::module_& module);

}  // namespace cosim::python

namespace pybind11::detail {

/// A bound enumeration: returned as its IntEnum member; accepted as a member, an int, or,
/// with conversion, its setting string ("MECH-SRV", "One").
template <class Enum>
struct type_caster<Enum, enable_if_t<cosim::python::BoundEnum<Enum>::value>> {
  PYBIND11_TYPE_CASTER(Enum, const_name(cosim::python::BoundEnum<Enum>::name));

  bool load(handle source, bool convert) {
    if (isinstance(source, cosim::python::enumClass<Enum>())) {
      value = static_cast<Enum>(source.cast<int>());
      return true;
    }
    if (!convert) return false;
    if (PyLong_Check(source.ptr()) && !PyBool_Check(source.ptr())) {
      // Any int, so that the library's own error shows for a number it does not accept.
      int overflow = 0;
      const long number = PyLong_AsLongAndOverflow(source.ptr(), &overflow);
      if (overflow != 0 || number < INT_MIN || number > INT_MAX) {
        throw value_error(std::string(enumName()) + ": " + str(source).cast<std::string>() +
                          " is not accepted; give " + acceptedForms());
      }
      value = static_cast<Enum>(static_cast<int>(number));
      return true;
    }
    if (PyUnicode_Check(source.ptr())) {
      const std::string text = source.cast<std::string>();
      if (const auto found = cosim::python::enumFromSetting<Enum>(text)) {
        value = *found;
        return true;
      }
      throw value_error(std::string(enumName()) + ": '" + text + "' is not accepted; give " +
                        acceptedForms());
    }
    throw type_error(std::string(enumName()) + ": a " + Py_TYPE(source.ptr())->tp_name +
                     " is not accepted; give " + acceptedForms());
  }

  static const char* enumName() { return cosim::python::BoundEnum<Enum>::name; }

  // "a member of InterfaceSide, its number or one of the strings 'One', 'Two'".
  static std::string acceptedForms() {
    std::string strings;
    for (const auto& entry : cosim::settingStringsOf(Enum{})) {
      strings += strings.empty() ? "" : ", ";
      strings += std::string("'") + entry.text + "'";
    }
    return std::string("a member of ") + enumName() + ", its number or one of the strings " +
           strings;
  }

  static handle cast(Enum source, return_value_policy, handle) {
    return cosim::python::enumClass<Enum>()(static_cast<int>(source)).release();
  }
};

}  // namespace pybind11::detail
