#include "cosim/Interfaces.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "access/Settings.h"
#include "access/SettingsPaths.h"
#include "cosim/Participants.h"
#include "interfaces/InterfaceSides.h"

namespace cosim {

namespace {

// The first region of a side stands for the whole side.
std::string firstRegionName(const char* query, const std::string& interfaceName,
                            vorn::InterfaceSide side) {
  const std::vector<std::string> regionNames = getRegionNames(interfaceName, side);
  if (regionNames.empty()) {
    throw std::runtime_error(std::string(query) + ": interface " + interfaceName + " side " +
                             getInterfaceSideString(side) + " lists no region");
  }
  return regionNames.front();
}

}  // namespace

std::vector<std::string> getInterfaceNames() {
  return childDirectoryNames("/Settings/CouplingInterface");
}

std::string getInterfaceDisplayName(const std::string& interfaceName) {
  return readSetting<std::string>(interfacePath(interfaceName), "DisplayName");
}

std::string getParticipantName(const std::string& interfaceName, vorn::InterfaceSide side) {
  // The key is built first, so that an unsupported side fails before the tree is read.
  const SettingsPath key = interfaceSideKey(side, "Participant");
  return readSetting<std::string>(interfacePath(interfaceName), key);
}

std::vector<std::string> getRegionNames(const std::string& interfaceName,
                                        vorn::InterfaceSide side) {
  const SettingsPath key = interfaceSideKey(side, "Regions");
  return readSetting<std::vector<std::string>>(interfacePath(interfaceName), key);
}

Topology getTopology(const std::string& interfaceName, vorn::InterfaceSide side) {
  const std::string participantName = getParticipantName(interfaceName, side);
  return getRegionTopology(participantName, firstRegionName("getTopology", interfaceName, side));
}

vorn::RegionDiscretizationType getRegionDiscretization(const std::string& interfaceName,
                                                       vorn::InterfaceSide side) {
  const std::string participantName = getParticipantName(interfaceName, side);
  return getRegionDiscretization(participantName,
                                 firstRegionName("getRegionDiscretization", interfaceName, side));
}

bool isServerInterface(const std::string& interfaceName) {
  // Both names, then both types, are read before either type is tested, so a bad type on
  // side Two is reported even when side One is a server.
  const std::string participantOne = getParticipantName(interfaceName, vorn::InterfaceSide::One);
  const std::string participantTwo = getParticipantName(interfaceName, vorn::InterfaceSide::Two);
  const ParticipantType typeOne = getParticipantType(participantOne);
  const ParticipantType typeTwo = getParticipantType(participantTwo);
  return isServerParticipant(typeOne) || isServerParticipant(typeTwo);
}

}  // namespace cosim
