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

}  // namespace

extern "C" int cosim_settings_load_file_on_all_ranks(const char* path, MPI_Comm comm, int root) {
  CollectiveLoad load{comm, root};
  return cosim_load_through(__func__, path, &loadOnAllRanks, &load);
}

extern "C" int cosim_settings_load_file_on_all_ranks_f(const char* path, MPI_Fint comm, int root) {
  CollectiveLoad load{MPI_Comm_f2c(comm), root};
  return cosim_load_through(__func__, path, &loadOnAllRanks, &load);
}
