// The names of the catalogue's kinds and groups.

#include <string_view>

#include "cosim/SettingsCatalogue.h"

namespace cosim::settings {

// The switch has no default, so a compiler that checks switches over enumerations can point out a
// ValueKind added without a name. A value outside the listed kinds reaches the return after the
// switch and gets an empty name.
std::string_view valueKindName(ValueKind kind) {
  switch (kind) {
    case ValueKind::String:
      return "string";
    case ValueKind::Bool:
      return "bool";
    case ValueKind::Int:
      return "int";
    case ValueKind::Double:
      return "double";
    case ValueKind::StringList:
      return "vector<string>";
    case ValueKind::Listing:
      return "directory";
    // The key counts by being there, so its value may have a type of its own choosing.
    case ValueKind::Presence:
      return "any";
  }
  return "";
}

std::string_view keyGroupName(KeyGroup group) {
  switch (group) {
    case KeyGroup::Analysis:
      return "Analysis-wide";
    case KeyGroup::Output:
      return "Output control";
    case KeyGroup::Library:
      return "Settings library";
    case KeyGroup::Participant:
      return "Participant";
    case KeyGroup::Region:
      return "Region";
    case KeyGroup::Variable:
      return "Variable";
    case KeyGroup::Interface:
      return "Interface";
    case KeyGroup::Transfer:
      return "Transfer";
  }
  return "";
}

}  // namespace cosim::settings
