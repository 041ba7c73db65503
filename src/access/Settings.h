#pragma once
// Reading one setting through a handle of its own, the frame of every query.

#include <string>

#include "vorn/Database.h"

namespace cosim {

/// Opens a handle on "directory" (a handle without a path when it is empty), reads "key" as
/// T and returns a copy. A missing key raises Database::NotFound, another type WrongType.
template <class T>
T readSetting(const std::string& directory, const std::string& key) {
  Database handle = directory.empty() ? Database() : Database(directory);
  return handle.find<T>(key);
}

/// As readSetting, but returns "fallback" when the key does not exist. A key that exists
/// with another type still raises Database::WrongType.
template <class T>
T readSettingOr(const std::string& directory, const std::string& key, T fallback) {
  Database handle = directory.empty() ? Database() : Database(directory);
  if (!handle.exists(key)) return fallback;
  return handle.find<T>(key);
}

/// The directory argument of readSetting for a handle without a path, given full keys.
inline const std::string kNoDirectory;

/// The settings root, on which the analysis-wide values sit.
inline const std::string kSettingsRoot = "/Settings";

}  // namespace cosim
