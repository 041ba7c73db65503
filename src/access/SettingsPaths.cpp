#include "access/SettingsPaths.h"

#include <map>

#include "vorn/Database.h"

namespace cosim {

namespace {

constexpr char kParticipantRoot[] = "/Settings/CouplingParticipant/";
constexpr char kInterfaceRoot[] = "/Settings/CouplingInterface/";

// Sized once for the fixed text and the name together.
std::string joined(const char* fixed, std::size_t fixedLength, const std::string& name) {
  std::string path;
  path.reserve(fixedLength + name.size());
  path.append(fixed, fixedLength).append(name);
  return path;
}

}  // namespace

std::string participantPath(const std::string& participantName) {
  return joined(kParticipantRoot, sizeof kParticipantRoot - 1, participantName);
}

std::string regionPath(const std::string& participantName, const std::string& regionName) {
  return participantPath(participantName).append("/Region/").append(regionName);
}

std::string variablePath(const std::string& participantName, const std::string& variableName) {
  return participantPath(participantName).append("/Variable/").append(variableName);
}

std::string interfacePath(const std::string& interfaceName) {
  return joined(kInterfaceRoot, sizeof kInterfaceRoot - 1, interfaceName);
}

std::string mappingControlPath(const std::string& interfaceName) {
  return interfacePath(interfaceName).append("/MappingControl");
}

std::string transferPath(const std::string& interfaceName, const std::string& transferName) {
  return interfacePath(interfaceName).append("/DataTransfer/").append(transferName);
}

std::vector<std::string> childDirectoryNames(const std::string& path) {
  // The handle lives for the one getEntries call; the map is a copy.
  const std::map<std::string, std::string> entries = Database(path).getEntries();
  std::vector<std::string> names;
  for (const auto& [name, typeName] : entries) {
    if (typeName == kDirectoryTypeName) names.push_back(name);
  }
  return names;
}

}  // namespace cosim
