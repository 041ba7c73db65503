/*
 * Reads how an interface is mapped, and the libraries of reference frames and instancings that its
 * sides refer to. Values for the whole interface lie under its mapping control directory, while
 * per-side values lie directly under the interface with the side in the key. Missing per-side
 * values get defaults and a missing library counts as empty, but the mapping control values are
 * read without a default.
 */
#include "cosim/MappingControl.h"

#include <string>
#include <vector>

#include "access/SettingStrings.h"
#include "access/Settings.h"
#include "access/SettingsPaths.h"
#include "interfaces/InterfaceSides.h"

namespace cosim {

namespace {

constexpr char kReferenceFrameLibrary[] = "/Settings/Library/ReferenceFrame";
constexpr char kInstancingLibrary[] = "/Settings/Library/Instancing";

// The full key of a per-side value; an unsupported side fails before the tree is read.
SettingsPath sideKey(const std::string& interfaceName, vorn::InterfaceSide side,
                     const char* suffix) {
  const SettingsPath key = interfaceSideKey(side, suffix);
  // This uses all the room a path has: root, name and "/" make three pieces, and "Side", the side
  // string and the suffix make six. One more piece in either part would throw std::length_error.
  SettingsPath path = interfacePath(interfaceName).with("/");
  for (std::size_t i = 0; i < key.count(); ++i) path = path.with(key.pieces()[i]);
  return path;
}

std::vector<std::string> libraryNames(const std::string& libraryPath) {
  // Tested first because listing a missing directory lets the store's error through, and a tree
  // without this library is to give no names.
  if (!Database().exists(libraryPath)) return {};
  return childDirectoryNames(libraryPath);
}

}  // namespace

FaceAlignment getFaceAlignment(const std::string& interfaceName) {
  const std::string value = readSetting<std::string>(
      kNoDirectory, mappingControlPath(interfaceName).with("/FaceAlignment"));
  // An unknown alignment is no error: it is reported as Unrecognized.
  const SettingString<FaceAlignment>* entry = findSettingString(kFaceAlignmentSettings, value);
  // The lookup gives a null pointer for no match, so it is tested before the entry is read.
  return entry == nullptr ? FaceAlignment::Unrecognized : entry->value;
}

double getPoorIntersectionThreshold(const std::string& interfaceName) {
  return readSetting<double>(mappingControlPath(interfaceName), "PoorIntersectionThreshold");
}

bool getStopIfPoorIntersection(const std::string& interfaceName) {
  return readSetting<bool>(mappingControlPath(interfaceName), "StopIfPoorIntersection");
}

std::string getReferenceFrameForInterfaceSide(const std::string& interfaceName,
                                              vorn::InterfaceSide side) {
  return readSettingOr<std::string>(kNoDirectory, sideKey(interfaceName, side, "ReferenceFrame"),
                                    "GlobalReferenceFrame");
}

std::string getInstancingForInterfaceSide(const std::string& interfaceName,
                                          vorn::InterfaceSide side) {
  // An absent key gives an empty string, so a caller cannot tell it from a stored empty one.
  return readSettingOr<std::string>(kNoDirectory, sideKey(interfaceName, side, "Instancing"), "");
}

std::vector<std::string> getReferenceFrameNames() { return libraryNames(kReferenceFrameLibrary); }

std::vector<std::string> getInstancingNames() { return libraryNames(kInstancingLibrary); }

std::vector<std::string> getInstancingInstanceNames(const std::string& instancingName) {
  // Unlike the library listing above, this has no existence test and no default.
  return readSetting<std::vector<std::string>>(
      kNoDirectory, {kInstancingLibrary, "/", instancingName, "/InstanceNames"});
}

}  // namespace cosim
