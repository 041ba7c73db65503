// The names of the kinds of entity, and reading sides and participant types from the command
// line.

#include <charconv>
#include <string>
#include <string_view>
#include <system_error>

#include "cosim/CosimulationSettings.h"
#include "query-table/QueryTable.h"

namespace cosim::querytable {

namespace {

// True only if the whole text is one integer that fits an int. "-1" passes; "+1", " 1" and "12x"
// do not. "value" may be changed even on failure, as "12x" stores 12 first.
bool parseInteger(const std::string& text, int& value) {
  const char* end = text.data() + text.size();
  const auto [last, error] = std::from_chars(text.data(), end, value);
  return !text.empty() && error == std::errc() && last == end;
}

}  // namespace

std::string_view entityKindName(EntityKind kind) {
  switch (kind) {
    case EntityKind::Participant:
      return "participant";
    case EntityKind::Region:
      return "region";
    case EntityKind::Variable:
      return "variable";
    case EntityKind::Interface:
      return "interface";
    case EntityKind::Side:
      return "side";
    case EntityKind::MappingControl:
      return "mapping control";
    case EntityKind::Transfer:
      return "transfer";
    case EntityKind::Instancing:
      return "instancing";
    case EntityKind::ParticipantType:
      return "participant type";
  }
  // Reached only for a value that is none of the enumerators above.
  return "entity";
}

// Tries the setting's own texts first and then a number, so "One" and the number behind it give
// the same result; other text throws ArgumentError.
int parseSide(const std::string& text) {
  for (const SettingString<vorn::InterfaceSide>& entry : kInterfaceSideSettings) {
    if (text == entry.text) return static_cast<int>(entry.value);
  }
  // Any integer is let through, so that the queries' own errors for sides 0 or 3 show.
  int value = 0;
  if (parseInteger(text, value)) return value;
  throw ArgumentError("not a side: \"" + text + "\" (One, Two or a number)");
}

// Works like parseSide: a number is returned without a check that it belongs to a known type, so
// callers must expect values outside the enumeration.
int parseParticipantType(const std::string& text) {
  for (const SettingString<ParticipantType>& entry : kParticipantTypeSettings) {
    if (text == entry.text) return static_cast<int>(entry.value);
  }
  int value = 0;
  if (parseInteger(text, value)) return value;
  throw ArgumentError("not a participant type: \"" + text +
                      "\" (a type code such as MECH-SRV, or a number)");
}

}  // namespace cosim::querytable
