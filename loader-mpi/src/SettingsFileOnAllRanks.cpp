#include "vorn/SettingsFileOnAllRanks.h"

#include <exception>
#include <stdexcept>
#include <string>

#include "InputFile.h"
#include "RankMessages.h"
#include "vorn/Database.h"

namespace vorn {
namespace {

// Thrown inside the rebuild on every rank once the ranks know that one of them failed, so
// that the rebuild puts the previous tree back.
struct JobFailed {};

void requireRunningMpi() {
  int initialised = 0;
  int finalised = 0;
  mpi::check(MPI_Initialized(&initialised), "MPI_Initialized");
  mpi::check(MPI_Finalized(&finalised), "MPI_Finalized");
  if (initialised == 0 || finalised != 0) {
    throw std::logic_error(
        "loadSettingsFileOnAllRanks: MPI is not running (call it between MPI_Init and "
        "MPI_Finalize)");
  }
}

// Loads "text" on every rank and keeps the new tree only when every rank has built its own:
// each builds it aside in a rebuild, the ranks agree on the first that failed, and a failure
// anywhere makes every rank's rebuild put its previous tree back and throw that rank's error.
void loadOnEveryRankOrNone(const std::string& text, const std::string& sourceName,
                           std::size_t maxBytes, MPI_Comm comm, int rank, int size) {
  std::exception_ptr ownFailure;
  bool agreed = false;
  int firstFailing = size;
  const auto agree = [&] {
    int mine = ownFailure != nullptr ? rank : size;
    mpi::check(MPI_Allreduce(&mine, &firstFailing, 1, MPI_INT, MPI_MIN, comm), "MPI_Allreduce");
    agreed = true;
  };
  try {
    Database::rebuild([&] {
      try {
        // A rebuild of its own, nested in this one: its tree is kept only if this one is.
        loadSettings(text, sourceName, maxBytes);
      } catch (...) {
        ownFailure = std::current_exception();
      }
      agree();
      if (firstFailing != size) throw JobFailed{};
    });
  } catch (const JobFailed&) {
  } catch (...) {
    // The rebuild could not start (no memory for the new index): this rank has yet to agree.
    if (agreed) throw;
    ownFailure = std::current_exception();
    agree();
  }
  if (firstFailing == size) return;
  std::string failure = rank == firstFailing ? mpi::describeFailure(ownFailure) : std::string();
  mpi::broadcastBytes(failure, comm, firstFailing);
  // A rank that failed as the first did throws its own exception, exactly as it came.
  if (ownFailure != nullptr && mpi::describeFailure(ownFailure) == failure) {
    std::rethrow_exception(ownFailure);
  }
  mpi::throwFailure(failure);
}

}  // namespace

void loadSettingsFileOnAllRanks(const std::string& path, MPI_Comm comm, int root,
                                std::size_t maxBytes) {
  requireRunningMpi();
  int rank = 0;
  int size = 0;
  mpi::check(MPI_Comm_rank(comm, &rank), "MPI_Comm_rank");
  mpi::check(MPI_Comm_size(comm, &size), "MPI_Comm_size");
  // Broadcasts from two roots never meet: the ranks first agree on one.
  long long roots[2] = {root, -static_cast<long long>(root)};
  long long extremes[2] = {0, 0};
  mpi::check(MPI_Allreduce(roots, extremes, 2, MPI_LONG_LONG, MPI_MIN, comm), "MPI_Allreduce");
  if (extremes[0] != -extremes[1]) {
    throw std::invalid_argument("loadSettingsFileOnAllRanks: the ranks passed different roots, " +
                                std::to_string(extremes[0]) + " to " +
                                std::to_string(-extremes[1]));
  }
  if (root < 0 || root >= size) {
    throw std::invalid_argument("loadSettingsFileOnAllRanks: root " + std::to_string(root) +
                                " is not a rank of a communicator of " + std::to_string(size) +
                                " ranks");
  }
  // The root reads the file; the others learn its name and bytes, or why it could not.
  std::exception_ptr readFailure;
  std::string failure;
  std::string sourceName;
  std::string text;
  if (rank == root) {
    try {
      text = settings::readInputFile(path, maxBytes);
      sourceName = settings::sourceNameOf(path);
    } catch (...) {
      readFailure = std::current_exception();
      failure = mpi::describeFailure(readFailure);
    }
  }
  mpi::broadcastBytes(failure, comm, root);
  if (readFailure != nullptr) std::rethrow_exception(readFailure);
  if (!failure.empty()) mpi::throwFailure(failure);
  mpi::broadcastBytes(sourceName, comm, root);
  mpi::broadcastBytes(text, comm, root);
  loadOnEveryRankOrNone(text, sourceName, maxBytes, comm, rank, size);
}

}  // namespace vorn
