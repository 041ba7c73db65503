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

/// Sends the root's "bytes" to every rank of "comm"; on the other ranks "bytes" receives them.
void broadcastBytes(std::string& bytes, MPI_Comm comm, int root);

/// The exception "failure" as bytes, never empty: its kind and what it holds.
std::string describeFailure(const std::exception_ptr& failure);

/// Throws the exception that describeFailure described.
[[noreturn]] void throwFailure(const std::string& description);

}  // namespace vorn::mpi
