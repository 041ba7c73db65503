#include "RankMessages.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <stdexcept>
#include <string_view>

#include "vorn/SettingsFile.h"

namespace vorn::mpi {
namespace {

// MPI counts in int: longer texts go in pieces of 1 GiB.
constexpr std::size_t kPieceBytes = std::size_t{1} << 30;

// The first byte of a failure's description: its kind.
constexpr char kSettingsFilePlaced = 'P';
constexpr char kSettingsFileWhole = 'W';
constexpr char kOutOfMemory = 'M';
constexpr char kOther = 'O';

// Fields as "<length>:<bytes>", so that any byte may appear in them.
void appendField(std::string& out, std::string_view field) {
  // "a:b" becomes "3:a:b", and an empty field "0:".
  out += std::to_string(field.size());
  out += ':';
  out += field;
}

// Takes the first field off "in", which must start with one that appendField wrote. From
// "3:a:b2:17" it returns "a:b" and leaves "2:17". The result points into the caller's text and
// must not outlive it.
std::string_view takeField(std::string_view& in) {
  const std::size_t colon = in.find(':');
  const std::size_t length = std::stoull(std::string(in.substr(0, colon)));
  const std::string_view field = in.substr(colon + 1, length);
  in.remove_prefix(colon + 1 + length);
  return field;
}

std::string describeOrThrow(const std::exception_ptr& failure) {
  std::string out;
  try {
    std::rethrow_exception(failure);
  } catch (const SettingsFileError& error) {
    out += error.wholeFile() ? kSettingsFileWhole : kSettingsFilePlaced;
    appendField(out, error.file());
    appendField(out, std::to_string(error.line()));
    appendField(out, std::to_string(error.column()));
    appendField(out, error.pointer());
    appendField(out, error.reason());
    appendField(out, std::to_string(error.systemError()));
  } catch (const std::bad_alloc&) {
    out += kOutOfMemory;
  } catch (const std::exception& error) {
    out += kOther;
    appendField(out, error.what());
  } catch (...) {
    out += kOther;
    appendField(out, "unknown exception");
  }
  return out;
}

}  // namespace

void check(int code, const char* operation) {
  // An error code arrives here only if the communicator's error handler returns; MPI's default
  // handler ends the job instead.
  if (code == MPI_SUCCESS) return;
  char text[MPI_MAX_ERROR_STRING];
  int length = 0;
  if (MPI_Error_string(code, text, &length) != MPI_SUCCESS) length = 0;
  throw std::runtime_error(std::string(operation) + " failed: " + std::string(text, length));
}

bool onEveryRank(bool holds, MPI_Comm comm) {
  int mine = holds ? 1 : 0;
  int all = 0;
  check(MPI_Allreduce(&mine, &all, 1, MPI_INT, MPI_MIN, comm), "MPI_Allreduce");
  return all == 1;
}

void broadcastBytes(std::string& bytes, MPI_Comm comm, int root) {
  std::uint64_t size = bytes.size();
  check(MPI_Bcast(&size, 1, MPI_UINT64_T, root, comm), "MPI_Bcast");
  // A rank without room for the bytes must not leave the others in the broadcast: the ranks
  // agree first that every one holds its buffer.
  bool hasRoom = true;
  try {
    bytes.resize(size);
  } catch (const std::exception&) {
    hasRoom = false;
  }
  if (!onEveryRank(hasRoom, comm)) throw std::bad_alloc();
  for (std::size_t at = 0; at < size; at += kPieceBytes) {
    const std::size_t piece = std::min<std::size_t>(kPieceBytes, size - at);
    check(MPI_Bcast(&bytes[at], static_cast<int>(piece), MPI_CHAR, root, comm), "MPI_Bcast");
  }
}

std::string describeFailure(const std::exception_ptr& failure) noexcept {
  try {
    return describeOrThrow(failure);
  } catch (...) {
    // No memory to describe it: the kind alone fits without allocating.
    return std::string(1, kOutOfMemory);
  }
}

// Leaves only by throwing. "description" must be text from describeFailure, thus never empty.
void throwFailure(const std::string& description) {
  std::string_view in(description);
  const char kind = in.front();
  in.remove_prefix(1);
  switch (kind) {
    case kSettingsFilePlaced:
    case kSettingsFileWhole: {
      const std::string file(takeField(in));
      const std::size_t line = std::stoull(std::string(takeField(in)));
      const std::size_t column = std::stoull(std::string(takeField(in)));
      const std::string pointer(takeField(in));
      const std::string reason(takeField(in));
      // The root's errno, so that a file it cannot open is the same error on every rank.
      const int systemError = std::stoi(std::string(takeField(in)));
      // The fields have no names, only an order, so line, column and pointer are read even for
      // this kind, which does not use them.
      if (kind == kSettingsFileWhole) {
        throw SettingsFileError::aboutWholeFile(file, reason, systemError);
      }
      throw SettingsFileError(file, line, column, pointer, reason);
    }
    case kOutOfMemory:
      throw std::bad_alloc();
    default:
      // Only the text survives for other types: a std::logic_error on one rank is thrown here as a
      // std::runtime_error.
      throw std::runtime_error(std::string(takeField(in)));
  }
}

}  // namespace vorn::mpi
