#pragma once
// Small builders for the parts of a coupled set-up that the interface, transfer and
// iteration tests write again and again: participants, interfaces and transfers.

#include <string>
#include <vector>

#include "vorn/Database.h"

namespace cosim::testing {

inline std::string participantKey(const std::string& participantName) {
  return "/Settings/CouplingParticipant/" + participantName;
}

inline std::string interfaceKey(const std::string& interfaceName) {
  return "/Settings/CouplingInterface/" + interfaceName;
}

inline std::string transferKey(const std::string& interfaceName, const std::string& transferName) {
  return interfaceKey(interfaceName) + "/DataTransfer/" + transferName;
}

/// A participant with the type code "participantType" ("TARVEN", "MECH-SRV", ...).
inline void addParticipant(Database& tree, const std::string& participantName,
                           const std::string& participantType) {
  tree.set(participantKey(participantName) + "/ParticipantType", participantType);
}

/// An interface from "participantOne" to "participantTwo", each side with the given regions.
inline void addInterface(Database& tree, const std::string& interfaceName,
                         const std::string& participantOne, const std::string& participantTwo,
                         const std::vector<std::string>& regionsOne = {"Region"},
                         const std::vector<std::string>& regionsTwo = {"Region"}) {
  const std::string key = interfaceKey(interfaceName);
  tree.set(key + "/SideOneParticipant", participantOne);
  tree.set(key + "/SideOneRegions", regionsOne);
  tree.set(key + "/SideTwoParticipant", participantTwo);
  tree.set(key + "/SideTwoRegions", regionsTwo);
}

/// Two participants of the given types and an interface between them.
inline void addCoupledPair(Database& tree, const std::string& interfaceName,
                           const std::string& typeOne, const std::string& typeTwo) {
  addParticipant(tree, interfaceName + "-One", typeOne);
  addParticipant(tree, interfaceName + "-Two", typeTwo);
  addInterface(tree, interfaceName, interfaceName + "-One", interfaceName + "-Two");
}

/// A listed transfer into "targetVariable" on "targetSide"; further keys are up to the test.
inline void addTransfer(Database& tree, const std::string& interfaceName,
                        const std::string& transferName, const std::string& targetSide,
                        const std::string& targetVariable) {
  const std::string key = transferKey(interfaceName, transferName);
  tree.set(key + "/Suppress", false);
  tree.set(key + "/TargetSide", targetSide);
  tree.set(key + "/TargetVariable", targetVariable);
}

}  // namespace cosim::testing
