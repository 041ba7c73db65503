#pragma once
// Readable names of the stored value types, as the store writes them.

#include <string>
#include <typeinfo>
#include <vector>

#include "vorn/Database.h"

namespace cosim {

template <class T>
const char* typeName();

namespace detail {

// Any other type is named by demangling its run-time name.
template <class T>
struct TypeNameOf {
  static std::string build() { return TypeDemangle()(typeid(T).name()); }
};
template <>
struct TypeNameOf<int> {
  static std::string build() { return "int"; }
};
template <>
struct TypeNameOf<double> {
  static std::string build() { return "double"; }
};
template <>
struct TypeNameOf<std::string> {
  static std::string build() { return "string"; }
};
template <class E>
struct TypeNameOf<std::vector<E>> {
  static std::string build() { return std::string("vector") + "<" + typeName<E>() + ">"; }
};

}  // namespace detail

/// The readable name of T, built once and cached for the life of the library.
template <class T>
const char* typeName() {
  static const std::string name = detail::TypeNameOf<T>::build();
  return name.c_str();
}

}  // namespace cosim
