#include "cosim/Interfaces.h"

#include <array>
#include <cstddef>
#include <exception>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "access/Settings.h"
#include "access/SettingsPaths.h"
#include "cosim/Participants.h"
#include "interfaces/InterfaceSides.h"
#include "participants/ParticipantConversion.h"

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

void readServerInterfaces(const std::vector<std::string>& interfaceNames, std::size_t first,
                          std::size_t last, std::optional<bool>* answers) {
  constexpr vorn::InterfaceSide kSides[] = {vorn::InterfaceSide::One, vorn::InterfaceSide::Two};
  const std::size_t count = last - first;
  if (count > kServerInterfaceGroup)
    throw std::length_error("readServerInterfaces: group too large");
  // What isServerInterface reads, in two rounds: the sides' participant names, then the types
  // of the participants they name.
  SettingsGroup<2 * kServerInterfaceGroup> names;
  for (std::size_t i = 0; i < count; ++i) {
    for (vorn::InterfaceSide side : kSides) {
      names.add(interfacePath(interfaceNames[first + i]), interfaceSideKey(side, "Participant"));
    }
  }
  names.fetch();
  SettingsGroup<2 * kServerInterfaceGroup> types;
  std::array<bool, kServerInterfaceGroup> complete{};
  for (std::size_t i = 0; i < count; ++i) {
    const std::string* one = names.value<std::string>(2 * i);
    const std::string* two = names.value<std::string>(2 * i + 1);
    complete[i] = one != nullptr && two != nullptr;
    if (!complete[i]) continue;
    types.add(participantPath(*one), "ParticipantType");
    types.add(participantPath(*two), "ParticipantType");
  }
  types.fetch();
  std::size_t typeNumber = 0;
  for (std::size_t i = 0; i < count; ++i) {
    answers[i].reset();
    if (!complete[i]) continue;
    const std::string* typeOne = types.value<std::string>(typeNumber++);
    const std::string* typeTwo = types.value<std::string>(typeNumber++);
    if (typeOne == nullptr || typeTwo == nullptr) continue;
    try {
      const ParticipantType one = getParticipantTypeEnum(*typeOne);
      const ParticipantType two = getParticipantTypeEnum(*typeTwo);
      answers[i] = isServerParticipant(one) || isServerParticipant(two);
    } catch (const std::exception&) {
      // A type string that names no type: isServerInterface says so, when the scan comes to
      // that interface.
    }
  }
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
