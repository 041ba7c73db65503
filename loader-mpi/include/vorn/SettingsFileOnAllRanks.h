#pragma once
// Loading one settings file into the settings tree of every process of an MPI job: one rank
// reads the file, the others receive its bytes, so that a job of thousands of processes opens
// it once and every process ends up with the same tree.

#include <mpi.h>

#include <cstddef>
#include <string>

#include "vorn/SettingsFile.h"

namespace vorn {

/// As loadSettingsFile, on every rank of "comm" at once; a collective call, which every rank
/// of "comm" makes with the same "root". Only rank "root" opens "path" (the others' "path" is
/// not used) and reads it within its "maxBytes"; its bytes go to every rank, and each rank
/// loads them within its own "maxBytes", so that refusals and their messages are those of
/// loadSettingsFile for the root's path.
///
/// All or nothing across the job: when the root cannot read the file, or any rank cannot load
/// the bytes, every rank throws the same exception (SettingsFileError with the message of the
/// first rank that failed, std::bad_alloc, or std::runtime_error) and every rank's tree stays
/// as it was. Throws std::invalid_argument, on every rank, for a "root" that is not a rank of
/// "comm", and std::logic_error where MPI is not initialised or already finalised.
void loadSettingsFileOnAllRanks(const std::string& path, MPI_Comm comm, int root = 0,
                                std::size_t maxBytes = kDefaultMaxSettingsFileBytes);

}  // namespace vorn
