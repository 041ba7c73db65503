// The collective load of MPI jobs from C, reported through the C interface's own handling of
// a load, so that statuses and messages are those of cosim_settings_load_file.

#include "LoadThrough.h"
#include "cosim/CosimulationSettingsMpiC.h"
#include "vorn/SettingsFileOnAllRanks.h"

namespace {

struct CollectiveLoad {
  MPI_Comm comm;
  int root;
};

void loadOnAllRanks(const char* path, void* context) {
  const auto& load = *static_cast<const CollectiveLoad*>(context);
  vorn::loadSettingsFileOnAllRanks(path, load.comm, load.root);
}

// A rank whose path is null must not return alone while the others wait in the load: where
// MPI runs, the ranks first agree whether every one has a path (where it does not, the load
// says so on every rank).
bool everyRankHasAPath(const char* path, MPI_Comm comm) {
  int running = 0;
  int finished = 0;
  if (MPI_Initialized(&running) != MPI_SUCCESS || running == 0 ||
      MPI_Finalized(&finished) != MPI_SUCCESS || finished != 0) {
    return path != nullptr;
  }
  int mine = path != nullptr ? 1 : 0;
  int all = 0;
  if (MPI_Allreduce(&mine, &all, 1, MPI_INT, MPI_MIN, comm) != MPI_SUCCESS) {
    return path != nullptr;
  }
  return all == 1;
}

int loadThrough(const char* function, const char* path, CollectiveLoad load) {
  // A null path anywhere is the same refusal of a null path on every rank.
  const char* agreed = everyRankHasAPath(path, load.comm) ? path : nullptr;
  return cosim_load_through(function, agreed, &loadOnAllRanks, &load);
}

}  // namespace

extern "C" int cosim_settings_load_file_on_all_ranks(const char* path, MPI_Comm comm, int root) {
  return loadThrough(__func__, path, {comm, root});
}

extern "C" int cosim_settings_load_file_on_all_ranks_f(const char* path, MPI_Fint comm, int root) {
  return loadThrough(__func__, path, {MPI_Comm_f2c(comm), root});
}
