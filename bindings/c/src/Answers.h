#pragma once
// C arguments turned into the C++ parameters of a query, and C++ answers handed back through
// the caller's out-parameters.

#include <cstddef>
#include <string>
#include <type_traits>  // IWYU pragma: keep
#include <vector>

#include "cosim/CosimulationSettingsC.h"
#include "cosim/Enumerations.h"  // IWYU pragma: keep (sides and participant types)

struct cosim_list {
  std::vector<std::string> items;
};

namespace cosim::c {

/// Throws COSIM_INVALID_ARGUMENT naming "parameter" when "pointer" is null.
void requirePointer(const void* pointer, const char* parameter);

/// The name that "text" holds. Throws as requirePointer.
std::string nameArgument(const char* text, const char* parameter);

/// Copies "text" and its null into the "size" bytes at "buffer" and its length to "*length".
/// Throws COSIM_BUFFER_TOO_SMALL, with "*length" set and a null-terminated prefix in the
/// buffer, cut between UTF-8 characters, when it does not fit.
void copyToBuffer(const std::string& text, char* buffer, std::size_t size, std::size_t* length);

/// A C++ enumeration as the C one with the same numbers.
template <class CEnum, class Enum>
CEnum toC(Enum value) {
  static_assert(sizeof(CEnum) == sizeof(int), "C enumerations have the size of int");
  return static_cast<CEnum>(static_cast<int>(value));
}

/// The answer of a flag, number or enumeration, written to "*out".
template <class T>
class ValueAnswer {
 public:
  explicit ValueAnswer(T* out) : _out(out) { requirePointer(out, "answer"); }

  template <class Value>
  void deliver(Value value) const {
    if constexpr (std::is_enum_v<Value>) {
      *_out = toC<T>(value);
    } else {
      static_assert(std::is_same_v<T, Value>, "the C answer has the type of the C++ one");
      *_out = value;
    }
  }

 private:
  T* _out;
};

/// A string answer in the caller's buffer.
class StringAnswer {
 public:
  StringAnswer(char* buffer, std::size_t size, std::size_t* length);
  void deliver(const std::string& value) const;

 private:
  char* _buffer;
  std::size_t _size;
  std::size_t* _length;
};

/// A list answer in a new cosim_list; "*out" is null until the list is there.
class ListAnswer {
 public:
  explicit ListAnswer(cosim_list** out);
  void deliver(std::vector<std::string> value) const;

 private:
  cosim_list** _out;
};

// Sides and participant types come as int: a C enumeration parameter holding a number that
// names none of its enumerators would be undefined behaviour in C++. Every int converts to
// the C++ enumerations, which are based on int.

/// The side numbered "side"; a number that names no side is refused by the query itself, as
/// an unsupported side.
inline vorn::InterfaceSide sideArgument(int side) { return static_cast<vorn::InterfaceSide>(side); }

/// The participant type numbered "type". Throws COSIM_NOT_ACCEPTED for a number that names
/// none, which the queries would otherwise answer.
ParticipantType participantTypeArgument(int type);

}  // namespace cosim::c
