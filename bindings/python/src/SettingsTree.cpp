// Filling, writing and changing the process-wide settings tree from Python.

#include "SettingsTree.h"

// The casters of the maps and lists that the functions return.
#include <pybind11/stl.h>  // IWYU pragma: keep

#include <cstdint>
#include <limits>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "Enumerations.h"
#include "Errors.h"
#include "Names.h"
#include "SettingsText.h"
#include "cosim/SettingsCatalogue.h"
#include "vorn/Database.h"
#include "vorn/SettingsFile.h"

namespace cosim::python {
namespace {

// The Python functions bound here fill, read back and change one settings tree that the whole
// process shares, so a change made through one of them is seen by the calls that follow. Whole
// trees travel as settings-file text: a dict is first written as that text and then given to the
// loader that also reads files, and the way back parses the dumped text with Python's json module.
// Single values take a shorter path, in which the Python object is sorted into a Scalar whose kind
// picks the store call. Lists are sorted item by item and stored as one typed vector.
constexpr const char* kMappingName = "<dict>";

// Gives the name that CPython keeps in the type object: the bare name for a class written in
// Python, often with the module in front for a type written in C, such as datetime.date.
std::string typeName(py::handle value) { return Py_TYPE(value.ptr())->tp_name; }

// A path as the operating system takes it: a str, bytes or os.PathLike through os.fsencode,
// so that any name the file system holds works; one with a null byte, which would cut it
// short, is refused as open() refuses it.
std::string fspath(const py::object& path) {
  // A str is encoded with the file system's encoding, bytes pass unchanged, and an object that is
  // no path raises Python's own TypeError. The cast copies the raw bytes without decoding them
  // again.
  std::string bytes = py::module_::import("os").attr("fsencode")(path).cast<std::string>();
  if (bytes.find('\0') != std::string::npos) throw py::value_error("embedded null byte");
  return bytes;
}

// One scalar of a value to store, as the settings file would read it.
struct Scalar {
  // Tells which of the members below holds the value: "integer" for Bool (0 or 1) and Int,
  // "number" for Float, "text" for String, none for Other. scalarOf fills the members by position,
  // so their order must stay as it is.
  enum Kind { Bool, Int, Float, String, Other } kind;
  long long integer = 0;
  double number = 0.0;
  std::string text;
};

// "realKey": a scalar at a key that the catalogue holds as a real, where an int beyond 32 bits
// is read as a double, as a settings file reads it.
Scalar scalarOf(py::handle value, const std::string& key, bool realKey = false) {
  // Must come before the int test, because bool is a subclass of int in Python and True would
  // otherwise be stored as the number 1.
  if (PyBool_Check(value.ptr())) return {Scalar::Bool, value.ptr() == Py_True ? 1 : 0, 0.0, {}};
  if (PyLong_Check(value.ptr())) {
    bool isMember = false;
    // Enumeration members pass the int test too, so they are looked up before the value is taken
    // as a number. "isMember" separates a member without a setting string, which is an error, from
    // a plain int, which goes on below.
    if (auto setting = settingStringOfMember(value, isMember)) {
      return {Scalar::String, 0, 0.0, std::move(*setting)};
    }
    if (isMember) {
      throw py::value_error("set: " + key + ": " + py::repr(value).cast<std::string>() +
                            " has no setting string");
    }
    int overflow = 0;
    // For a value beyond long long this call raises nothing: it returns -1 and sets "overflow".
    // That is why the test below looks at "overflow" as well: 2**70 would give -1, which lies
    // within the 32-bit range.
    const long long integer = PyLong_AsLongLongAndOverflow(value.ptr(), &overflow);
    if (overflow != 0 || integer < std::numeric_limits<std::int32_t>::min() ||
        integer > std::numeric_limits<std::int32_t>::max()) {
      const std::string text = py::str(value).cast<std::string>();
      if (realKey) {
        // At a real key 3000000000 becomes 3e9 rather than an error. PyLong_AsDouble reports
        // failure by returning -1.0 with a Python error pending, so the next line needs both signs
        // to tell a failure from a result. An int such as 10**400 fails.
        const double number = PyLong_AsDouble(value.ptr());
        if (number != -1.0 || PyErr_Occurred() == nullptr) return {Scalar::Float, 0, number, {}};
        // Drops the pending OverflowError, so that the ValueError thrown next, which names the
        // key, takes its place.
        PyErr_Clear();
        throw py::value_error("set: " + key + ": " + text + " is outside the range of a double");
      }
      throw py::value_error("set: " + key + ": " + text +
                            " does not fit the tree's 32-bit int; store " + text +
                            ".0 for a double");
    }
    return {Scalar::Int, integer, 0.0, {}};
  }
  if (PyFloat_Check(value.ptr())) return {Scalar::Float, 0, value.cast<double>(), {}};
  if (PyUnicode_Check(value.ptr())) return {Scalar::String, 0, 0.0, value.cast<std::string>()};
  // None, dicts and nested lists end here. The refusal is left to the callers, since a list item
  // and a whole value need different messages.
  return {Scalar::Other, 0, 0.0, {}};
}

// A list as one of the three stored vector types: all str (or empty), all int, or numbers
// with at least one float, as in a settings file.
void setList(Database& tree, const std::string& key, const py::sequence& list) {
  // The items are all sorted and checked before the first store call, so a refused list leaves the
  // tree as it was.
  std::vector<Scalar> items;
  bool hasString = false;
  bool hasInt = false;
  bool hasFloat = false;
  for (const py::handle item : list) {
    Scalar scalar = scalarOf(item, key);
    if (scalar.kind == Scalar::Bool || scalar.kind == Scalar::Other) {
      throw py::type_error("set: " + key + ": a list item of type " + typeName(item) +
                           " cannot be stored; the tree holds lists of str, of int or of "
                           "float");
    }
    hasString |= scalar.kind == Scalar::String;
    hasInt |= scalar.kind == Scalar::Int;
    hasFloat |= scalar.kind == Scalar::Float;
    items.push_back(std::move(scalar));
  }
  // An enumeration member counts as a string here, because scalarOf has already turned it into its
  // setting string. A list of members is therefore stored as strings, and a member beside a number
  // is refused.
  if (hasString && (hasInt || hasFloat)) {
    throw py::type_error("set: " + key +
                         ": a list mixing str and numbers cannot be stored; the tree holds "
                         "lists of str, of int or of float");
  }
  // Floats are tested first because one float makes the whole list real: [1, 2.5] sets both flags
  // and is stored as 1.0 and 2.5. Were ints tested first, the 2.5 would be read from its "integer"
  // member, which is 0.
  if (hasFloat) {
    std::vector<double> numbers;
    numbers.reserve(items.size());
    for (const Scalar& item : items) {
      numbers.push_back(item.kind == Scalar::Float ? item.number
                                                   : static_cast<double>(item.integer));
    }
    tree.set(key, numbers);
  } else if (hasInt) {
    std::vector<int> numbers;
    numbers.reserve(items.size());
    // The cast loses nothing, as scalarOf has refused ints outside the 32-bit range.
    for (const Scalar& item : items) numbers.push_back(static_cast<int>(item.integer));
    tree.set(key, numbers);
  } else {
    // The empty list also comes here, with no flag set, and is stored as an empty vector of
    // strings.
    std::vector<std::string> names;
    names.reserve(items.size());
    for (Scalar& item : items) names.push_back(std::move(item.text));
    tree.set(key, names);
  }
}

// The store's own message for an empty key shows nothing where the key would be.
const std::string& nonEmptyKey(const char* function, const std::string& key) {
  // Returns the same string that it was given, so that the check can stand inside the argument of
  // a store call. The reference is valid only as long as the caller's string.
  if (key.empty()) {
    throw py::value_error(std::string(function) +
                          ": the key is empty; give an absolute key such as /Settings/EndTime");
  }
  return key;
}

// Sends a list to setList and sorts anything else with scalarOf. Numbers go through setNumber,
// which may change their type to suit the key: 5 at a real key is stored as 5.0, and 3.0 at an
// integer key as 3. Bools and strings are stored as they are.
void setValue(const Name& name, const py::object& value) {
  const std::string& key = nonEmptyKey("set", name);
  Database tree;
  // Tests for list and tuple by type rather than for any sequence, so a str stays one value and is
  // not taken apart into letters.
  if (PyList_Check(value.ptr()) || PyTuple_Check(value.ptr())) {
    setList(tree, key, py::reinterpret_borrow<py::sequence>(value));
    return;
  }
  using cosim::settings::NumberKind;
  // The key's number kind is looked up before sorting, because only at a real key may scalarOf
  // turn an int beyond 32 bits into a double.
  Scalar scalar = scalarOf(value, key, cosim::settings::numberKindAt(key) == NumberKind::Real);
  switch (scalar.kind) {
    case Scalar::Bool:
      // The comparison turns the stored 0 or 1 back into a bool, so that the tree receives a bool
      // and not a number.
      tree.set(key, scalar.integer != 0);
      break;
    case Scalar::Int:
      cosim::settings::setNumber(key, static_cast<int>(scalar.integer));
      break;
    case Scalar::Float:
      cosim::settings::setNumber(key, scalar.number);
      break;
    case Scalar::String:
      tree.set(key, scalar.text);
      break;
    case Scalar::Other:
      throw py::type_error("set: " + key + ": a " + typeName(value) +
                           " cannot be stored; the tree holds bool, int, float, str and lists "
                           "of str, int or float (use mkdir or link for directories and links)");
  }
}

// Both dumps and to_dict take their text from here, so the two agree on what the tree holds.
std::string dumpsTree() {
  std::ostringstream text;
  vorn::writeSettings(text);
  return text.str();
}

}  // namespace

void bindSettingsTree(py::module_& m) {
  m.def(
      "load", [](const py::object& path) { vorn::loadSettingsFile(fspath(path)); },
      "Replaces the settings tree with the settings file at 'path' ('-' reads standard\n"
      "input). Raises SettingsFileError, leaving the tree as it was, when the file cannot be\n"
      "read or is refused. 'path' is a str, bytes or os.PathLike, as open() takes it; one\n"
      "with a null byte raises ValueError.\n\nC++: vorn::loadSettingsFile",
      py::arg("path"));
  m.def(
      "loads",
      [](const std::string& text, const std::string& sourceName) {
        vorn::loadSettings(text, sourceName);
      },
      "As load(), from the text of a settings file; 'source_name' names it in errors.\n\n"
      "C++: vorn::loadSettings",
      py::arg("text"), py::arg("source_name") = "<string>");
  m.def(
      "load_dict",
      [](const py::dict& settings) {
        // Stands outside the try block because its refusals already carry the file name and the
        // JSON pointer. The text is complete before the loader starts, so a dict refused here has
        // not touched the tree.
        const std::string text = settingsText(settings, kMappingName);
        try {
          vorn::loadSettings(text, kMappingName);
        } catch (const vorn::SettingsFileError& e) {
          // Lines and columns of the generated text mean nothing to the caller.
          raiseSettingsFileError(kMappingName, e.pointer(), e.reason());
        }
      },
      "As load(), from a dict in the settings-file form: {'Settings': {...}}, nested dicts\n"
      "as directories, {'$link': '/absolute/key'} as a link, and the same values and\n"
      "refusals as a settings file. An enumeration member stands for its setting string.\n"
      "A refusal raises SettingsFileError with file '<dict>' and the JSON pointer.\n\n"
      "C++: vorn::loadSettings",
      py::arg("settings"));
  m.def(
      "dump",
      [](const py::object& path) {
        // Converted before the try block, so a bad path raises TypeError or ValueError and nothing
        // is written.
        const std::string file = fspath(path);
        try {
          vorn::writeSettingsFile(file);
        } catch (const std::system_error& e) {
          // OSError(errno, text, filename) picks its subclass (PermissionError, ...) itself;
          // the filename is the caller's own object, as open() gives it.
          PyErr_SetObject(PyExc_OSError,
                          py::make_tuple(e.code().value(), readableText(e.what()), path).ptr());
          // Takes up the Python error set just above and carries it through the C++ frames to
          // pybind11. With error number 13 (EACCES), for instance, the caller sees a
          // PermissionError.
          throw py::error_already_set();
        }
      },
      "Writes the whole tree as a settings file at 'path' (keys sorted, doubles exact), in\n"
      "full or not at all: a new file beside it takes its place once written (a device, a\n"
      "FIFO or a path to standard output is written in place instead). Raises\n"
      "SettingNotAcceptedError, writing nothing, for a tree that no file can hold, and\n"
      "OSError, leaving 'path' as it was, when the file system refuses. 'path' is taken as\n"
      "load() takes it.\n\n"
      "C++: vorn::writeSettingsFile",
      py::arg("path"));
  m.def("dumps", &dumpsTree,
        "The whole tree as the text of a settings file, as dump() writes it.\n\n"
        "C++: vorn::writeSettings");
  // The result is a copy made from text, so changing the dict leaves the tree alone; load_dict
  // puts a changed one back.
  m.def(
      "to_dict", []() { return py::module_::import("json").attr("loads")(dumpsTree()); },
      "The whole tree as a dict in the settings-file form, as load_dict() takes it: links\n"
      "as {'$link': key}, doubles as float, ints as int.");
  m.def(
      "clear", []() { Database::clear(); },
      "Empties the tree; afterwards only the root exists.\n\nC++: Database::clear");
  m.def("set", &setValue,
        "Stores 'value' at 'key', creating missing directories and replacing a value or link\n"
        "there: bool as bool, int as int (32 bits), float as double, str as string, an\n"
        "enumeration member as its setting string, and a list (or tuple) of str, of int, or\n"
        "of numbers with at least one float as the vector of that type; the empty list is a\n"
        "vector of strings. A number follows the settings file's number rule: at a key that\n"
        "the catalogue holds as a real an int is stored as a double, and at an integer key a\n"
        "float without a fraction as an int. Anything else raises ArgumentTypeError (a list\n"
        "mixing str and numbers, a bool or a nested list in a list) or ArgumentValueError (an\n"
        "int beyond 32 bits at any other key, an empty key).\n\n"
        "C++: Database::set",
        py::arg("key"), py::arg("value"));
  m.def(
      "mkdir", [](const Name& key) { Database().mkdir(nonEmptyKey("mkdir", key)); },
      "Creates the directory 'key' and its missing parents.\n\nC++: Database::mkdir",
      py::arg("key"));
  m.def(
      "link",
      [](const Name& key, const Name& target) {
        Database().link(nonEmptyKey("link", key), target);
      },
      "Stores at 'key' a link to the absolute key 'target', which need not exist yet.\n\n"
      "C++: Database::link",
      py::arg("key"), py::arg("target"));
  m.def(
      "remove", [](const Name& key) { Database().remove(nonEmptyKey("remove", key)); },
      "Removes the value, link or whole directory at 'key'; nothing happens where it is\n"
      "absent.\n\nC++: Database::remove",
      py::arg("key"));
  m.def(
      "children",
      [](const Name& name) {
        // A handle opens absolute paths only; keys here may be relative to the root.
        std::string path = name;
        // An empty path becomes "/", which lists the root, and "Settings/Library" becomes
        // "/Settings/Library".
        if (path.empty() || path.front() != '/') path.insert(0, "/");
        return Database(path).getEntries();
      },
      "The members directly under the directory 'path' (a link to one is followed), name to\n"
      "kind in ascending byte order: the stored type ('int', 'double', 'string', 'bool',\n"
      "'vector<string>', 'vector<int>', 'vector<double>'), 'Directory' (for a link that leads\n"
      "to one too) or 'link'. Raises NotFoundError when 'path' names no directory.\n\n"
      "C++: Database::getEntries",
      py::arg("path"));
  // Unlike the writes, this question does not refuse an empty key but passes it on to the store.
  m.def(
      "exists", [](const Name& key) { return Database().exists(key); },
      "True when 'key' names a value, link or directory.\n\nC++: Database::exists", py::arg("key"));
}

}  // namespace cosim::python
