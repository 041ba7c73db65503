#pragma once
// Names and keys as arguments: a str only, as the stub types them. pybind11's std::string
// would take bytes as well.

#include <pybind11/pybind11.h>

#include <string>

namespace cosim::python {

struct Name {
  std::string text;
  operator const std::string&() const { return text; }  // NOLINT(google-explicit-constructor)
};

}  // namespace cosim::python

namespace pybind11::detail {

template <>
struct type_caster<cosim::python::Name> {
  PYBIND11_TYPE_CASTER(cosim::python::Name, const_name("str"));

  bool load(handle source, bool convert) {
    if (PyUnicode_Check(source.ptr())) {
      value.text = source.cast<std::string>();
      return true;
    }
    if (!convert) return false;
    if (PyBytes_Check(source.ptr())) {
      throw type_error("a name or key is a str, not bytes: decode it first");
    }
    throw type_error(std::string("a name or key is a str, not ") + Py_TYPE(source.ptr())->tp_name);
  }

  static handle cast(const cosim::python::Name& source, return_value_policy, handle) {
    return pybind11::str(source.text).release();
  }
};

}  // namespace pybind11::detail
