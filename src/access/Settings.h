#pragma once
// Reading one setting through a handle of its own, the frame of every query.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "access/SettingsPaths.h"
#include "vorn/Database.h"

namespace cosim {

/// The value of type T at "directory" + "/" + "key" (at "key" alone, an absolute key, when
/// "directory" is empty) where the index holds it as it stands, or null. A hit is what a
/// handle on "directory" reads, so a reader may take it and open no handle; on a miss the
/// handle is opened, and says what is wrong, as it always did.
template <class T>
const T* indexedSetting(const SettingsPath& directory, const SettingsPath& key) {
  // An absolute key under a handle, or a relative one without it, is read by the handle.
  const bool directoryEmpty = directory.empty();
  const char first = key.front();
  if (first == '\0' || (first == '/') != directoryEmpty) return nullptr;
  if (directoryEmpty) return Database::indexedValue<T>(key.pieces(), key.count());
  std::array<std::string_view, 2 * SettingsPath::kMaxPieces + 1> pieces;
  std::size_t count = 0;
  for (std::size_t i = 0; i < directory.count(); ++i) pieces[count++] = directory.pieces()[i];
  pieces[count++] = "/";
  for (std::size_t i = 0; i < key.count(); ++i) pieces[count++] = key.pieces()[i];
  return Database::indexedValue<T>(pieces.data(), count);
}

/// The handle that a read falls back to: on "directory", or without a path when it is empty.
inline Database settingsHandle(const SettingsPath& directory) {
  return directory.empty() ? Database() : Database(directory.str());
}

/// Reads "key" under "directory" (a handle without a path when it is empty, for absolute
/// keys) as T and returns a copy. A missing key raises Database::NotFound, another type
/// WrongType.
template <class T>
T readSetting(const SettingsPath& directory, const SettingsPath& key) {
  if (const T* value = indexedSetting<T>(directory, key)) return *value;
  return settingsHandle(directory).find<T>(key.str());
}

/// As readSetting, but empty when the key does not exist. A key that exists with another type
/// still raises Database::WrongType.
template <class T>
std::optional<T> findSetting(const SettingsPath& directory, const SettingsPath& key) {
  if (const T* value = indexedSetting<T>(directory, key)) return *value;
  Database handle = settingsHandle(directory);
  const std::string wholeKey = key.str();
  if (!handle.exists(wholeKey)) return std::nullopt;
  return handle.find<T>(wholeKey);
}

/// As readSetting, but returns "fallback" when the key does not exist.
template <class T>
T readSettingOr(const SettingsPath& directory, const SettingsPath& key, T fallback) {
  std::optional<T> value = findSetting<T>(directory, key);
  return value ? std::move(*value) : std::move(fallback);
}

/// The directory argument of readSetting for a handle without a path, given full keys.
inline const std::string kNoDirectory;

/// The settings root, on which the analysis-wide values sit.
inline const std::string kSettingsRoot = "/Settings";

}  // namespace cosim
