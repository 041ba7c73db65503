#include "access/SettingsPaths.h"

#include "vorn/Database.h"

namespace cosim {

namespace {

constexpr std::string_view kParticipantRoot = "/Settings/CouplingParticipant/";
constexpr std::string_view kInterfaceRoot = "/Settings/CouplingInterface/";

}  // namespace

bool SettingsPath::empty() const {
  for (std::size_t i = 0; i < _count; ++i) {
    if (!_pieces[i].empty()) return false;
  }
  return true;
}

std::string SettingsPath::str() const {
  std::size_t length = 0;
  for (std::size_t i = 0; i < _count; ++i) length += _pieces[i].size();
  std::string path;
  path.reserve(length);
  for (std::size_t i = 0; i < _count; ++i) path.append(_pieces[i]);
  return path;
}

SettingsPath participantPath(const std::string& participantName) {
  return {kParticipantRoot, participantName};
}

SettingsPath regionPath(const std::string& participantName, const std::string& regionName) {
  return {kParticipantRoot, participantName, "/Region/", regionName};
}

SettingsPath variablePath(const std::string& participantName, const std::string& variableName) {
  return {kParticipantRoot, participantName, "/Variable/", variableName};
}

SettingsPath interfacePath(const std::string& interfaceName) {
  return {kInterfaceRoot, interfaceName};
}

SettingsPath mappingControlPath(const std::string& interfaceName) {
  return {kInterfaceRoot, interfaceName, "/MappingControl"};
}

SettingsPath transferPath(const std::string& interfaceName, const std::string& transferName) {
  return {kInterfaceRoot, interfaceName, "/DataTransfer/", transferName};
}

std::vector<std::string> childDirectoryNames(const std::string& path) {
  return Database(path).getDirectoryNames();
}

}  // namespace cosim
