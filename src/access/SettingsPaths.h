#pragma once
// Paths of the settings tree and the listing of its directories.

#include <string>
#include <vector>

namespace cosim {

/// The type name that the store gives a directory in a listing.
inline constexpr char kDirectoryTypeName[] = "Directory";

/// "/Settings/CouplingParticipant/" + "participantName".
std::string participantPath(const std::string& participantName);

/// participantPath("participantName") + "/Region/" + "regionName".
std::string regionPath(const std::string& participantName, const std::string& regionName);

/// participantPath("participantName") + "/Variable/" + "variableName".
std::string variablePath(const std::string& participantName, const std::string& variableName);

/// "/Settings/CouplingInterface/" + "interfaceName".
std::string interfacePath(const std::string& interfaceName);

/// interfacePath("interfaceName") + "/MappingControl".
std::string mappingControlPath(const std::string& interfaceName);

/// interfacePath("interfaceName") + "/DataTransfer/" + "transferName".
std::string transferPath(const std::string& interfaceName, const std::string& transferName);

/// The names of the directories directly under "path", in ascending byte order. What the
/// store raises for a missing "path" passes unchanged.
std::vector<std::string> childDirectoryNames(const std::string& path);

}  // namespace cosim
