// The collective load in a job of one rank: a missing file is refused as the plain load
// refuses it. Exits non-zero otherwise.

#include <mpi.h>
#include <vorn/SettingsFileOnAllRanks.h>

#include <iostream>
#include <string>

int main(int argc, char** argv) {
  MPI_Init(&argc, &argv);
  int failed = 1;
  try {
    vorn::loadSettingsFileOnAllRanks("no-such-setup.json", MPI_COMM_WORLD);
    std::cerr << "wrong: a missing file loaded\n";
  } catch (const vorn::SettingsFileError& error) {
    failed = std::string(error.what()).rfind("no-such-setup.json: cannot open", 0) == 0 ? 0 : 1;
    if (failed != 0) std::cerr << "wrong message: " << error.what() << "\n";
  }
  MPI_Finalize();
  return failed;
}
