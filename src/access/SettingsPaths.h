#pragma once
// Paths of the settings tree and the listing of its directories.

#include <array>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace cosim {

/// A path or key of the settings tree as the pieces it is made of, the fixed parts and the
/// names, so that a reader can look it up without joining them into a new string. It refers
/// to the texts it was made from: use it within the expression that makes it, or convert it
/// to a std::string.
class SettingsPath {
 public:
  static constexpr std::size_t kMaxPieces = 6;

  /// A path or key already joined, such as kNoDirectory or a literal key.
  SettingsPath(const std::string& whole) : _pieces{whole}, _count(1) {}  // NOLINT: implicit
  SettingsPath(const char* whole) : _pieces{whole}, _count(1) {}         // NOLINT: implicit
  SettingsPath(std::initializer_list<std::string_view> pieces);

  const std::string_view* pieces() const { return _pieces.data(); }
  std::size_t count() const { return _count; }
  bool empty() const;
  /// The first byte, or NUL for an empty path.
  char front() const;
  /// This path followed by "piece". Throws std::length_error past kMaxPieces pieces.
  SettingsPath with(std::string_view piece) const;
  /// The path joined.
  std::string str() const;
  operator std::string() const {
    return str();
  }  // NOLINT: a path is a string wherever one is asked
  /// The path joined, followed by "suffix".
  std::string operator+(const char* suffix) const;

 private:
  // The pieces and "suffix" joined, in a string of their size.
  std::string joined(std::string_view suffix) const;

  std::array<std::string_view, kMaxPieces> _pieces;
  std::size_t _count;
};

/// "/Settings/CouplingParticipant/" + "participantName".
SettingsPath participantPath(const std::string& participantName);

/// participantPath("participantName") + "/Region/" + "regionName".
SettingsPath regionPath(const std::string& participantName, const std::string& regionName);

/// participantPath("participantName") + "/Variable/" + "variableName".
SettingsPath variablePath(const std::string& participantName, const std::string& variableName);

/// "/Settings/CouplingInterface/" + "interfaceName".
SettingsPath interfacePath(const std::string& interfaceName);

/// interfacePath("interfaceName") + "/MappingControl".
SettingsPath mappingControlPath(const std::string& interfaceName);

/// interfacePath("interfaceName") + "/DataTransfer/" + "transferName".
SettingsPath transferPath(const std::string& interfaceName, const std::string& transferName);

/// The names of the directories directly under "path", in ascending byte order. What the
/// store raises for a missing "path" passes unchanged.
std::vector<std::string> childDirectoryNames(const std::string& path);

}  // namespace cosim
