#include "access/SettingsPaths.h"

#include <stdexcept>

#include "vorn/Database.h"

namespace cosim {

namespace {

constexpr std::string_view kParticipantRoot = "/Settings/CouplingParticipant/";
constexpr std::string_view kInterfaceRoot = "/Settings/CouplingInterface/";

}  // namespace

namespace {

[[noreturn]] void refuseTooManyPieces() {
  throw std::length_error("settings path of too many pieces");
}

}  // namespace

SettingsPath::SettingsPath(std::initializer_list<std::string_view> pieces) : _count(0) {
  // The check comes before the first write because the array's operator[] is not required to test
  // its index: six pieces fit, a seventh throws.
  if (pieces.size() > kMaxPieces) refuseTooManyPieces();
  for (std::string_view piece : pieces) _pieces[_count++] = piece;
}

SettingsPath SettingsPath::with(std::string_view piece) const {
  if (_count == kMaxPieces) refuseTooManyPieces();
  SettingsPath longer = *this;
  longer._pieces[longer._count++] = piece;
  return longer;
}

char SettingsPath::front() const {
  // Empty pieces are skipped, since a path may start with one: the pieces "" and "/Settings" give
  // '/', not NUL.
  for (std::size_t i = 0; i < _count; ++i) {
    if (!_pieces[i].empty()) return _pieces[i].front();
  }
  return '\0';
}

bool SettingsPath::empty() const {
  for (std::size_t i = 0; i < _count; ++i) {
    if (!_pieces[i].empty()) return false;
  }
  return true;
}

std::string SettingsPath::joined(std::string_view suffix) const {
  std::size_t length = suffix.size();
  for (std::size_t i = 0; i < _count; ++i) length += _pieces[i].size();
  std::string path;
  path.reserve(length);
  for (std::size_t i = 0; i < _count; ++i) path.append(_pieces[i]);
  path.append(suffix);
  return path;
}

std::string SettingsPath::str() const { return joined({}); }

std::string SettingsPath::operator+(const char* suffix) const { return joined(suffix); }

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
