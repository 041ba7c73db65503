#pragma once
// What the ranks of a collective load send each other: bytes of any length, and a failure in
// a form that another rank can throw again.

#include <mpi.h>

#include <exception>
#include <string>

namespace vorn::mpi {

/// Throws std::runtime_error naming "operation" for an MPI error code other than success,
/// which only communicators whose error handler returns errors give.
void check(int code, const char* operation);

/// True on every rank of "comm" when "holds" is true on every rank: the agreement that
/// follows each step that can fail on one rank alone, before the next collective call.
bool onEveryRank(bool holds, MPI_Comm comm);

/// Sends the root's "bytes" to every rank of "comm"; on the other ranks "bytes" receives them.
/// Throws std::bad_alloc on every rank when any rank has no room for them.
void broadcastBytes(std::string& bytes, MPI_Comm comm, int root);

/// The exception "failure" as bytes, never empty: its kind and what it holds, or the kind of
/// running out of memory when there is no memory to describe it.
std::string describeFailure(const std::exception_ptr& failure) noexcept;

/// Throws the exception that describeFailure described.
[[noreturn]] void throwFailure(const std::string& description);

}  // namespace vorn::mpi
