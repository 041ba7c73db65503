#pragma once
// Reading settings: through the index where it holds the key as it stands, else through a
// handle of its own; the frame of every query.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "access/SettingsPaths.h"
#include "vorn/Database.h"
#include "vorn/kernel/IndexRead.h"

namespace cosim {

/// The value of type T stored under the absolute key that the "count" pieces at "pieces" make
/// together, as the index holds it, or null: for another type, a link, or a key that only a
/// link on the way leads to. One lookup, no string built; readers fall back to a handle and
/// find<T> wherever this finds nothing. Defined beside find<T>.
template <class T>
const T* indexedValue(const std::string_view* pieces, std::size_t count);
/// As indexedValue of pieces, for the absolute key of "length" bytes at "key".
template <class T>
const T* indexedValue(const char* key, std::size_t length);
/// As above, where "hash" is the key's hash by the index's rule (vorn::kernel::keyHash).
template <class T>
const T* indexedValue(const char* key, std::size_t length, std::uint64_t hash);

namespace detail {

// The longest key that a read joins on the stack; a longer one is looked up piece by piece.
inline constexpr std::size_t kJoinedKeyRoom = 192;

// Copies "length" bytes, from one to two Words, as a first and a last Word that may overlap.
template <class Word>
void copyEnds(char* to, const char* from, std::size_t length) {
  Word first;
  Word last;
  std::memcpy(&first, from, sizeof(Word));
  std::memcpy(&last, from + length - sizeof(Word), sizeof(Word));
  std::memcpy(to, &first, sizeof(Word));
  std::memcpy(to + length - sizeof(Word), &last, sizeof(Word));
}

// Copies "length" bytes without a call: the pieces of a key are short, and a call to memcpy
// for each would cost more than the copy.
inline void copyShort(char* to, const char* from, std::size_t length) {
  if (length >= 16) {
    for (std::size_t i = 0; i + 16 <= length; i += 16) std::memcpy(to + i, from + i, 16);
    std::memcpy(to + length - 16, from + length - 16, 16);
  } else if (length >= 8) {
    copyEnds<std::uint64_t>(to, from, length);
  } else if (length >= 4) {
    copyEnds<std::uint32_t>(to, from, length);
  } else if (length != 0) {
    to[0] = from[0];
    to[length / 2] = from[length / 2];
    to[length - 1] = from[length - 1];
  }
}

// Appends the pieces of "path" to the "used" bytes at "joined"; false when they do not fit.
inline bool appendPieces(char* joined, std::size_t& used, const SettingsPath& path) {
  for (std::size_t i = 0; i < path.count(); ++i) {
    const std::string_view piece = path.pieces()[i];
    if (piece.size() > kJoinedKeyRoom - used) return false;
    copyShort(joined + used, piece.data(), piece.size());
    used += piece.size();
  }
  return true;
}

// indexedSetting for a key too long to join on the stack.
template <class T>
const T* indexedPieces(const SettingsPath& directory, const SettingsPath& key) {
  const bool directoryEmpty = directory.empty();
  const char first = key.front();
  if (first == '\0' || (first == '/') != directoryEmpty) return nullptr;
  if (directoryEmpty) return indexedValue<T>(key.pieces(), key.count());
  std::array<std::string_view, 2 * SettingsPath::kMaxPieces + 1> pieces;
  std::size_t count = 0;
  for (std::size_t i = 0; i < directory.count(); ++i) pieces[count++] = directory.pieces()[i];
  pieces[count++] = "/";
  for (std::size_t i = 0; i < key.count(); ++i) pieces[count++] = key.pieces()[i];
  return indexedValue<T>(pieces.data(), count);
}

// What joining a directory and a key on the stack gave.
enum class JoinedKey { Whole, TooLong, NotIndexed };

// Joins "directory" + "/" + "key" ("key" alone when "directory" is empty) into the
// kJoinedKeyRoom bytes at "joined", its length in "used". NotIndexed for a key that the
// index cannot hold as it stands: an absolute key under a directory, a relative one without.
inline JoinedKey joinKey(const SettingsPath& directory, const SettingsPath& key, char* joined,
                         std::size_t& used) {
  used = 0;
  if (!appendPieces(joined, used, directory)) return JoinedKey::TooLong;
  const bool directoryEmpty = used == 0;
  if (!directoryEmpty) {
    if (used == kJoinedKeyRoom) return JoinedKey::TooLong;
    joined[used++] = '/';
  }
  const std::size_t keyStart = used;
  if (!appendPieces(joined, used, key)) return JoinedKey::TooLong;
  const char first = used == keyStart ? '\0' : joined[keyStart];
  if (first == '\0' || (first == '/') != directoryEmpty) return JoinedKey::NotIndexed;
  return JoinedKey::Whole;
}

}  // namespace detail

/// The value of type T at "directory" + "/" + "key" (at "key" alone, an absolute key, when
/// "directory" is empty) where the index holds it as it stands, or null. A hit is what a
/// handle on "directory" reads, so a reader may take it and open no handle; on a miss the
/// handle is opened, and says what is wrong, as it always did.
template <class T>
const T* indexedSetting(const SettingsPath& directory, const SettingsPath& key) {
  // The key is joined on the stack and looked up whole; a key too long for that is looked up
  // piece by piece.
  char joined[detail::kJoinedKeyRoom];
  std::size_t used = 0;
  switch (detail::joinKey(directory, key, joined, used)) {
    case detail::JoinedKey::TooLong:
      return detail::indexedPieces<T>(directory, key);
    case detail::JoinedKey::NotIndexed:
      return nullptr;
    case detail::JoinedKey::Whole:
      break;
  }
  return indexedValue<T>(joined, used);
}

/// A setting whose whole key is fixed when the library is built, so that the compiler hashes
/// it: the absolute "key", of which "directory" (empty for none) is the part that a reader
/// opens a handle on where the index lacks the key, the rest after the "/" the key below it.
class FixedSetting {
 public:
  constexpr FixedSetting(std::string_view directory, std::string_view key)
      : _key(key), _directoryLength(directory.size()), _hash(vorn::kernel::keyHash(key)) {
    // Checked by the compiler for every constant: the directory and "/" begin the key.
    if (key.substr(0, directory.size()) != directory || key.size() <= directory.size() + 1 ||
        key[directory.size()] != '/') {
      throw std::logic_error("a fixed setting's key lies below its directory");
    }
  }

  /// The value of type T at the key where the index holds it as it stands, or null.
  template <class T>
  const T* indexed() const {
    return indexedValue<T>(_key.data(), _key.size(), _hash);
  }
  /// The directory and the key below it, as a reader without the index takes them.
  SettingsPath directory() const { return {_key.substr(0, _directoryLength)}; }
  SettingsPath relativeKey() const {
    return {_directoryLength == 0 ? _key : _key.substr(_directoryLength + 1)};
  }

 private:
  std::string_view _key;
  std::size_t _directoryLength;
  std::uint64_t _hash;
};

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

/// readSetting of a fixed setting.
template <class T>
T readSetting(const FixedSetting& setting) {
  if (const T* value = setting.indexed<T>()) return *value;
  return readSetting<T>(setting.directory(), setting.relativeKey());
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

/// findSetting of a fixed setting.
template <class T>
std::optional<T> findSetting(const FixedSetting& setting) {
  if (const T* value = setting.indexed<T>()) return *value;
  return findSetting<T>(setting.directory(), setting.relativeKey());
}

/// As readSetting, but returns "fallback" when the key does not exist.
template <class T>
T readSettingOr(const SettingsPath& directory, const SettingsPath& key, T fallback) {
  std::optional<T> value = findSetting<T>(directory, key);
  return value ? std::move(*value) : std::move(fallback);
}

/// readSettingOr of a fixed setting.
template <class T>
T readSettingOr(const FixedSetting& setting, T fallback) {
  std::optional<T> value = findSetting<T>(setting);
  return value ? std::move(*value) : std::move(fallback);
}

/// The directory argument of readSetting for a handle without a path, given full keys.
inline const std::string kNoDirectory;

/// The settings root, on which the analysis-wide values sit.
inline constexpr std::string_view kSettingsRoot = "/Settings";

}  // namespace cosim
