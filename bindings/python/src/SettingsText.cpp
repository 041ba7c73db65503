#include "SettingsText.h"

#include <cmath>
#include <cstddef>
#include <string>

#include "Enumerations.h"
#include "Errors.h"
#include "vorn/SettingsFile.h"

namespace cosim::python {
namespace {

std::string typeName(py::handle value) { return Py_TYPE(value.ptr())->tp_name; }

class TextWriter {
 public:
  explicit TextWriter(std::string file) : _file(std::move(file)) {}

  void write(py::handle value, const std::string& pointer, std::size_t level) {
    const bool isContainer =
        PyDict_Check(value.ptr()) || PyList_Check(value.ptr()) || PyTuple_Check(value.ptr());
    // Past the deepest nesting the loader takes, an empty container is enough for it to
    // refuse the mapping with its own message; going on would recurse without bound on a
    // mapping that contains itself.
    if (isContainer && level > vorn::kMaxSettingsDepth) {
      _text += PyDict_Check(value.ptr()) ? "{}" : "[]";
    } else if (PyDict_Check(value.ptr())) {
      writeObject(py::reinterpret_borrow<py::dict>(value), pointer, level);
    } else if (PyList_Check(value.ptr()) || PyTuple_Check(value.ptr())) {
      writeArray(py::reinterpret_borrow<py::sequence>(value), pointer, level);
    } else if (value.is_none()) {
      _text += "null";
    } else if (PyBool_Check(value.ptr())) {
      _text += value.ptr() == Py_True ? "true" : "false";
    } else if (PyLong_Check(value.ptr())) {
      writeInteger(value, pointer);
    } else if (PyFloat_Check(value.ptr())) {
      writeFloat(value.cast<double>(), pointer);
    } else if (PyUnicode_Check(value.ptr())) {
      writeString(value, pointer);
    } else {
      refuse(pointer, "a " + typeName(value) + " is not a settings value");
    }
  }

  const std::string& text() const { return _text; }

 private:
  [[noreturn]] void refuse(const std::string& pointer, const std::string& reason) const {
    raiseSettingsFileError(_file, pointer, reason);
  }

  void writeObject(const py::dict& object, const std::string& pointer, std::size_t level) {
    _text += '{';
    bool first = true;
    for (const auto& [key, member] : object) {
      if (!PyUnicode_Check(key.ptr())) {
        refuse(pointer, "the key " + py::repr(key).cast<std::string>() + " is a " + typeName(key) +
                            ", not a str");
      }
      const std::string name = utf8(key, pointer);
      if (!first) _text += ',';
      first = false;
      writeQuoted(key);
      _text += ':';
      write(member, pointer + "/" + vorn::jsonPointerToken(name), level + 1);
    }
    _text += '}';
  }

  void writeArray(const py::sequence& array, const std::string& pointer, std::size_t level) {
    _text += '[';
    for (std::size_t i = 0; i < array.size(); ++i) {
      if (i > 0) _text += ',';
      write(array[i], pointer + "/" + std::to_string(i), level + 1);
    }
    _text += ']';
  }

  void writeInteger(py::handle value, const std::string& pointer) {
    bool isMember = false;
    const auto setting = settingStringOfMember(value, isMember);
    if (setting) {
      writeQuoted(py::str(*setting));
    } else if (isMember) {
      refuse(pointer, py::repr(value).cast<std::string>() + " has no setting string");
    } else {
      // Any size: the loader refuses an integer beyond 32 bits with its own message. The
      // digits of the exact int, as a subclass of int may print itself otherwise.
      const auto exact = py::reinterpret_steal<py::object>(PyNumber_Long(value.ptr()));
      if (!exact) throw py::error_already_set();
      _text += py::repr(exact).cast<std::string>();
    }
  }

  void writeFloat(double value, const std::string& pointer) {
    if (!std::isfinite(value)) {
      refuse(pointer, py::repr(py::float_(value)).cast<std::string>() +
                          " is not a settings value: JSON holds finite numbers only");
    }
    // repr() is the shortest text that reads back as the same double, and always has a
    // fraction or an exponent, so the loader keeps it a double.
    _text += py::repr(py::float_(value)).cast<std::string>();
  }

  void writeString(py::handle value, const std::string& pointer) {
    utf8(value, pointer);  // refuses a str that UTF-8 cannot hold
    writeQuoted(value);
  }

  std::string utf8(py::handle text, const std::string& pointer) const {
    Py_ssize_t size = 0;
    const char* bytes = PyUnicode_AsUTF8AndSize(text.ptr(), &size);
    if (bytes == nullptr) {
      PyErr_Clear();
      refuse(pointer, "a str that is not valid UTF-8 (a lone surrogate)");
    }
    return std::string(bytes, static_cast<std::size_t>(size));
  }

  // JSON's own string escaping, from Python's json module.
  void writeQuoted(const py::handle text) { _text += _quote(text).cast<std::string>(); }

  std::string _file;
  std::string _text;
  py::object _quote = py::module_::import("json.encoder").attr("encode_basestring");
};

}  // namespace

std::string settingsText(py::handle mapping, const std::string& file) {
  if (!PyDict_Check(mapping.ptr())) {
    throw py::type_error("load_dict: the settings must be a dict, not a " + typeName(mapping));
  }
  TextWriter writer(file);
  writer.write(mapping, "", 1);
  return writer.text();
}

}  // namespace cosim::python
