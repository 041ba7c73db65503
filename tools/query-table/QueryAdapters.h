#pragma once
// Turning command-line strings into query arguments, and query results into answers.

#include <array>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "cosim/CosimulationSettings.h"
#include "cosim/EnumerationText.h"
#include "query-table/QueryTable.h"

namespace cosim::querytable {

template <class Enum, std::size_t N>
Enumeration enumerationOf(const std::array<SettingString<Enum>, N>& table, Enum value) {
  for (const SettingString<Enum>& entry : table) {
    if (entry.value == value) return {entry.text, static_cast<int>(value)};
  }
  return {"Unrecognized", static_cast<int>(value)};
}

template <class Enum, class = decltype(settingStringsOf(std::declval<Enum>()))>
Enumeration enumerationOf(Enum value) {
  return enumerationOf(settingStringsOf(value), value);
}

template <class T>
Answer toAnswer(T value) {
  if constexpr (std::is_enum_v<T>) {
    return enumerationOf(value);
  } else {
    return Answer(std::move(value));
  }
}

// One command-line string as the parameter type of a query.
template <class P>
struct ArgumentOf;

template <>
struct ArgumentOf<std::string> {
  static const std::string& from(const std::string& text) { return text; }
};

template <>
struct ArgumentOf<vorn::InterfaceSide> {
  static vorn::InterfaceSide from(const std::string& text) {
    return static_cast<vorn::InterfaceSide>(parseSide(text));
  }
};

template <>
struct ArgumentOf<ParticipantType> {
  static ParticipantType from(const std::string& text) {
    return static_cast<ParticipantType>(parseParticipantType(text));
  }
};

template <class R, class... P, std::size_t... I>
Answer callWith(R (*function)(P...), const Arguments& arguments, std::index_sequence<I...>) {
  return toAnswer(function(ArgumentOf<std::decay_t<P>>::from(arguments[I])...));
}

/// A table row for "function", whose parameters "kinds" describes one by one.
template <class R, class... P>
Query makeQuery(std::string_view name, R (*function)(P...), std::vector<ArgumentKind> kinds,
                DefaultRule defaultRule = {}) {
  // A row whose kinds do not match the function would read past its arguments.
  if (kinds.size() != sizeof...(P))
    throw std::logic_error("makeQuery: wrong kinds for query " + std::string(name));
  Query query;
  query.name = name;
  query.arguments = std::move(kinds);
  query.ask = [function](const Arguments& arguments) {
    return callWith(function, arguments, std::index_sequence_for<P...>{});
  };
  query.defaultRule = std::move(defaultRule);
  return query;
}

}  // namespace cosim::querytable
