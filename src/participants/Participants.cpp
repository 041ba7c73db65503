/*
 * Reads what the settings say about each participant and classifies participants by type. Most
 * questions start from the participant's directory, whose type code is converted through a table,
 * and an unknown code throws before any classification is made. The server test works on the
 * converted type alone and reads no settings, so callers that already hold a type can use it
 * directly.
 */
#include "cosim/Participants.h"

#include <string>
#include <vector>

#include "access/SettingStrings.h"
#include "access/Settings.h"
#include "access/SettingsPaths.h"
#include "analysis/AnalysisConversion.h"
#include "participants/ParticipantConversion.h"

namespace cosim {

namespace {

// Both API questions below use this test, so they agree on which types can switch.
bool switchesProgrammingInterface(ParticipantType type) {
  return type == ParticipantType::TARVEN || type == ParticipantType::BROSK;
}

constexpr char kUnsupportedType[] = "getParticipantTypeEnum: unsupported participant type ";

}  // namespace

ParticipantType getParticipantTypeEnum(const std::string& value) {
  return fromSettingString(kParticipantTypeSettings, value, kUnsupportedType);
}

ParticipantType readParticipantType(const SettingsPath& directory, const SettingsPath& key) {
  return fromSettingString(kParticipantTypeSettings, readSetting<std::string>(directory, key),
                           kUnsupportedType, directory, key);
}

std::vector<std::string> getParticipantNames() {
  return childDirectoryNames("/Settings/CouplingParticipant");
}

std::string getParticipantDisplayName(const std::string& participantName) {
  return readSetting<std::string>(participantPath(participantName), "DisplayName");
}

ParticipantType getParticipantType(const std::string& participantName) {
  return readParticipantType(participantPath(participantName), "ParticipantType");
}

vorn::AnalysisType getParticipantAnalysisType(const std::string& participantName) {
  return readAnalysisType(participantPath(participantName), "ParticipantAnalysisType");
}

std::vector<std::string> getParticipantRegionNames(const std::string& participantName) {
  // Converted to a string at once, because the joined text is needed twice: to open the directory
  // and to form the path of its regions.
  const std::string path = participantPath(participantName);
  // A participant with no "Region" directory has no regions, which is a valid state and gives an
  // empty list.
  if (!Database(path).exists("Region")) return {};
  return childDirectoryNames(path + "/Region");
}

bool isServerParticipant(ParticipantType participantType) {
  const int value = static_cast<int>(participantType);
  // The test relies on the order of the enumerators: server types have to stay together, with
  // DEFAULT_SRV first and CFD_SRV last. A server type added outside that range would not be
  // recognized, and another type placed inside it would count as a server.
  return value >= static_cast<int>(ParticipantType::DEFAULT_SRV) &&
         value <= static_cast<int>(ParticipantType::CFD_SRV);
}

bool isFMU(const std::string& participantName) {
  return getParticipantType(participantName) == ParticipantType::FMU;
}

bool isTarvenOrBroskAndUsingNewAPIs(const std::string& participantName) {
  // "UseNewAPIs" means something only for the two types that can switch.
  if (!switchesProgrammingInterface(getParticipantType(participantName))) return false;
  return readSettingOr<bool>(participantPath(participantName), "UseNewAPIs", false);
}

bool isTarvenOrBroskAndUsingOldAPIs(const std::string& participantName) {
  // Other types answer false here as well as in the new API question, so the two are not
  // opposites: for an FMU both are false.
  if (!switchesProgrammingInterface(getParticipantType(participantName))) return false;
  // The default has to match the one used for the new APIs. With the key absent, a BROSK
  // participant gives true here and false there, so exactly one of the two holds.
  return !readSettingOr<bool>(participantPath(participantName), "UseNewAPIs", false);
}

}  // namespace cosim
