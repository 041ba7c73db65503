/*
 * Turns C++ exceptions that leave a bound function into Python exceptions carrying extra
 * attributes. bindErrors creates the classes once, stores their handles in a process-wide table
 * and registers translate, which picks a class from that table by the type of the C++ exception.
 * The make functions build the instance and setError hands it to the interpreter.
 * raiseSettingsFileError takes a shorter path: it sets the Python error itself, without translate.
 * Both paths need bindErrors to have run, since the handles are null until then.
 */
#include "Errors.h"

#include <cerrno>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <utility>

#include "Package.h"
#include "vorn/Database.h"
#include "vorn/SettingsFile.h"

namespace cosim::python {
namespace {

// Plain handles count no references and have no destructor that would touch the interpreter;
// newErrorClass keeps the classes alive for them.
struct ErrorClasses {
  py::handle base;
  py::handle notFound;
  py::handle wrongType;
  py::handle notAccepted;
  py::handle settingsFile;
  py::handle fileNotFound;
  py::handle fileSystem;
  py::handle argumentType;
  py::handle argumentValue;
};

// Kept for the life of the process, as the interpreter may outlive static destructors.
ErrorClasses& errorClasses() {
  static ErrorClasses classes;
  return classes;
}

// Creates the class under its package-qualified name and publishes it in the module. "members"
// become class attributes, which instances show until they set their own.
py::handle newErrorClass(py::module_& module, const char* name, const char* doc, py::tuple bases,
                         const py::dict& members = py::dict()) {
  const std::string qualified = std::string(kPackageName) + "." + name;
  PyObject* cls = PyErr_NewExceptionWithDoc(qualified.c_str(), doc, bases.ptr(), members.ptr());
  if (cls == nullptr) throw py::error_already_set();
  // The reference from PyErr_NewExceptionWithDoc is never released, so the returned handle stays
  // valid even if a script deletes the name from the module.
  module.add_object(name, py::handle(cls).inc_ref());
  return cls;
}

// Without a newline find gives npos, and substr then returns the whole text.
std::string firstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

// An instance of "cls" with the first line as its message and the whole text as "text".
py::object makeError(py::handle cls, const std::string& text) {
  py::object error = cls(readableText(firstLine(text)));
  error.attr("message") = readableText(firstLine(text));
  error.attr("text") = readableText(text);
  return error;
}

// A store error's what() is its one-line text, then the call stack at the throw: the stack
// goes into "stack", apart from the message.
py::object makeStoreError(py::handle cls, const std::string& text) {
  py::object error = makeError(cls, text);
  const std::size_t lineEnd = text.find('\n');
  // For "no key", newline, "f1", newline, "f2" the stack is the last two lines. A text of one line
  // sets nothing, and the empty "stack" of the base class shows through.
  if (lineEnd != std::string::npos) error.attr("stack") = readableText(text.substr(lineEnd + 1));
  return error;
}

// A file's name as os.fsdecode gives it, so that it opens the same file again.
py::str fileName(const std::string& file) {
  PyObject* name =
      PyUnicode_DecodeFSDefaultAndSize(file.data(), static_cast<Py_ssize_t>(file.size()));
  if (name == nullptr) throw py::error_already_set();
  return py::reinterpret_steal<py::str>(name);
}

// PyErr_SetObject takes its own references, so the caller's object may go out of scope afterwards.
void setError(py::handle cls, const py::object& error) { PyErr_SetObject(cls.ptr(), error.ptr()); }

// The clauses are tried from the top, so the order matters: pybind11's built-in errors derive from
// std::runtime_error and would end up as notAccepted if that clause came first. An exception that
// no clause takes, or that is rethrown, goes on to the next registered translator.
void translate(std::exception_ptr pending) {
  const ErrorClasses& classes = errorClasses();
  try {
    std::rethrow_exception(std::move(pending));
  } catch (const py::type_error& e) {
    setError(classes.argumentType, makeError(classes.argumentType, e.what()));
  } catch (const py::value_error& e) {
    setError(classes.argumentValue, makeError(classes.argumentValue, e.what()));
  } catch (const py::builtin_exception&) {
    // pybind11's other built-in errors, raised as they are.
    throw;
  } catch (const vorn::SettingsFileError& e) {
    py::object error;
    py::handle cls = classes.settingsFile;
    if (e.systemError() != 0) {
      // A file that cannot be opened or read is an OSError as well, with errno and filename.
      cls = e.systemError() == ENOENT ? classes.fileNotFound : classes.fileSystem;
      const py::object text = py::module_::import("os").attr("strerror")(e.systemError());
      // Three arguments make OSError fill errno, strerror and filename. str() then shows Python's
      // own wording, so the library's line is kept in "message".
      error = cls(e.systemError(), text, fileName(e.file()));
      error.attr("message") = firstLine(e.what());
      error.attr("text") = e.what();
    } else {
      error = makeError(cls, e.what());
    }
    error.attr("file") = fileName(e.file());
    // An error about the file as a whole has no position, and its line and column become None
    // rather than a number.
    const bool placed = !e.wholeFile();
    error.attr("line") = placed ? py::cast(e.line()) : py::none();
    error.attr("column") = placed ? py::cast(e.column()) : py::none();
    error.attr("pointer") = e.pointer();
    error.attr("reason") = readableText(e.reason());
    setError(cls, error);
  } catch (const Database::NotFound& e) {
    setError(classes.notFound, makeStoreError(classes.notFound, e.what()));
  } catch (const Database::WrongType& e) {
    setError(classes.wrongType, makeStoreError(classes.wrongType, e.what()));
  } catch (const Database::Exception& e) {
    setError(classes.base, makeStoreError(classes.base, e.what()));
  } catch (const std::runtime_error& e) {
    setError(classes.notAccepted, makeError(classes.notAccepted, e.what()));
  }
}

}  // namespace

py::str readableText(const std::string& text) {
  // The handler "backslashreplace" keeps a stray byte from raising a decoding error while another
  // error is being reported: byte 0xFF becomes the four characters \xff. The explicit size keeps
  // text after an embedded null byte.
  PyObject* decoded =
      PyUnicode_DecodeUTF8(text.data(), static_cast<Py_ssize_t>(text.size()), "backslashreplace");
  if (decoded == nullptr) throw py::error_already_set();
  return py::reinterpret_steal<py::str>(decoded);
}

void raiseSettingsFileError(const std::string& file, const std::string& pointer,
                            const std::string& reason) {
  const py::handle cls = errorClasses().settingsFile;
  py::object error = makeError(cls, file + ": " + pointer + ": " + reason);
  error.attr("file") = file;
  error.attr("line") = py::none();
  error.attr("column") = py::none();
  error.attr("pointer") = pointer;
  error.attr("reason") = reason;
  setError(cls, error);
  // error_already_set picks up the error just set, and pybind11 restores it when the call returns
  // to Python.
  throw py::error_already_set();
}

void bindErrors(py::module_& module) {
  ErrorClasses& classes = errorClasses();
  const py::handle exception(PyExc_Exception);
  // The base comes first because the classes below name it, or a class derived from it, among
  // their bases.
  classes.base = newErrorClass(
      module, "CosimSettingsError",
      "Base of the errors of the settings tree and its queries. str() and 'message' are the\n"
      "library's message without the call stack; 'stack' is the call stack at the throw, one\n"
      "frame a line, where the store gives one (else empty); 'text' is all of it.",
      py::make_tuple(exception), py::dict(py::arg("stack") = py::str("")));
  // The second base lets a plain "except LookupError" catch it too; the classes below pair with
  // built-in errors in the same way.
  classes.notFound = newErrorClass(module, "NotFoundError",
                                   "A key or directory that names nothing (Database::NotFound).",
                                   py::make_tuple(classes.base, py::handle(PyExc_LookupError)));
  classes.wrongType =
      newErrorClass(module, "WrongTypeError",
                    "A value of another type than the one asked for, or a write that the tree\n"
                    "refuses (Database::WrongType).",
                    py::make_tuple(classes.base, py::handle(PyExc_TypeError)));
  classes.notAccepted = newErrorClass(
      module, "SettingNotAcceptedError",
      "A setting string or side that the library does not accept (std::runtime_error).",
      py::make_tuple(classes.base, py::handle(PyExc_ValueError)));
  classes.settingsFile = newErrorClass(
      module, "SettingsFileError",
      "A settings file, text or mapping that cannot be loaded; the tree is left as it was.\n"
      "'file', 'line' and 'column' place it ('line' and 'column' are None for a mapping),\n"
      "'pointer' is the JSON pointer of the refused member and 'reason' says why.",
      py::make_tuple(classes.base, py::handle(PyExc_ValueError)));
  // Errors that are a library error and a built-in one at once, so that either handler
  // catches them.
  struct TwinClass {
    // Points at the field of the table that the loop below fills.
    py::handle* cls;
    const char* name;
    const char* doc;
    // The order of the bases is the order of lookup: with the OSError kind first, its constructor
    // receives the errno, text and file name that translate passes.
    py::handle first;
    py::handle second;
  };
  // The rows copy the handles of base and settingsFile, so both must be filled before this array
  // is built.
  const TwinClass twins[] = {
      {&classes.fileNotFound, "SettingsFileNotFoundError",
       "A settings file that does not exist: a SettingsFileError and a FileNotFoundError, with\n"
       "'errno', 'strerror' and 'filename'; 'line' and 'column' are None.",
       PyExc_FileNotFoundError, classes.settingsFile},
      {&classes.fileSystem, "SettingsFileSystemError",
       "A settings file that the file system does not let be opened or read: a\n"
       "SettingsFileError and an OSError, with 'errno', 'strerror' and 'filename'; 'line' and\n"
       "'column' are None.",
       PyExc_OSError, classes.settingsFile},
      {&classes.argumentType, "ArgumentTypeError",
       "An argument of a type that the function does not take, such as None as a value or\n"
       "bytes as a name.",
       classes.base, PyExc_TypeError},
      {&classes.argumentValue, "ArgumentValueError",
       "An argument of the right type that the function does not take, such as a side 'one',\n"
       "an unknown participant type code or an empty key.",
       classes.base, PyExc_ValueError},
  };
  for (const TwinClass& twin : twins) {
    *twin.cls = newErrorClass(module, twin.name, twin.doc, py::make_tuple(twin.first, twin.second));
  }
  // Registered once the table is complete. pybind11 tries the newest translator first, so this one
  // sees an exception before pybind11's default translation does.
  py::register_exception_translator(&translate);
}

}  // namespace cosim::python
