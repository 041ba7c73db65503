// Two ranks, the last with its address space limited (with-memory-limit.sh): a rank that runs
// out of memory while it receives or parses the file ends the load on every rank with the
// out-of-memory error and status, no rank is left waiting, and every tree stays as it was.

#include <gtest/gtest.h>
#include <mpi.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <new>
#include <sstream>
#include <string>

#include "cosim/CosimulationSettingsMpiC.h"
#include "vorn/Database.h"
#include "vorn/SettingsFile.h"
#include "vorn/SettingsFileOnAllRanks.h"

namespace {

int rankOf() {
  int rank = 0;
  MPI_Comm_rank(MPI_COMM_WORLD, &rank);
  return rank;
}

bool onEveryRank(bool holds) {
  int mine = holds ? 1 : 0;
  int all = 0;
  MPI_Allreduce(&mine, &all, 1, MPI_INT, MPI_MIN, MPI_COMM_WORLD);
  return all == 1;
}

// The bytes this process may still map: its limit less what it maps now, or the largest
// figure without a limit.
std::uint64_t roomOfThisRank() {
  rlimit limit{};
  if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return UINT64_MAX;
  std::ifstream statm("/proc/self/statm");
  std::uint64_t pages = 0;
  statm >> pages;
  const std::uint64_t mapped = pages * static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
  return limit.rlim_cur > mapped ? limit.rlim_cur - mapped : 0;
}

// The smallest room of any rank.
std::uint64_t smallestRoom() {
  std::uint64_t mine = roomOfThisRank();
  std::uint64_t smallest = 0;
  MPI_Allreduce(&mine, &smallest, 1, MPI_UINT64_T, MPI_MIN, MPI_COMM_WORLD);
  return smallest;
}

std::string setupPath() { return testing::TempDir() + "vorn-mpi-memory.json"; }

// A valid set-up of about "bytes" bytes, most of them integers in a library, written by rank
// 0 alone.
std::string writeSetupOfSize(std::uint64_t bytes) {
  std::string path = setupPath();
  if (rankOf() == 0) {
    std::ofstream out(path, std::ios::binary);
    out << R"({"Settings": {"EndTime": 1.0, "Library": {"K": 0)";
    constexpr std::uint64_t kMemberBytes = 18;  // , "K1234567": 1234
    for (std::uint64_t member = 1; member < bytes / kMemberBytes; ++member) {
      out << ", \"K" << member << "\": " << member % 10000;
    }
    out << "}}}";
  }
  MPI_Barrier(MPI_COMM_WORLD);
  return path;
}

std::string writtenTree() {
  std::ostringstream out;
  vorn::writeSettings(out);
  return out.str();
}

struct Shortage {
  const char* name;
  // The file's size in parts of the limited rank's room.
  double roomParts;
};

TEST(SettingsFileOnAllRanksUnderAMemoryLimit, ARankShortOfMemoryFailsTheLoadOnEveryRank) {
  const std::uint64_t room = smallestRoom();
  if (room == UINT64_MAX) GTEST_SKIP() << "no rank has a memory limit (see with-memory-limit.sh)";
  ASSERT_EQ(roomOfThisRank() == room, rankOf() != 0) << "rank 0 reads; another is limited";
  const Shortage shortages[] = {
      {"the bytes do not fit", 1.5},
      {"the parse does not fit", 0.2},
  };
  for (const Shortage& shortage : shortages) {
    const std::string path = writeSetupOfSize(
        static_cast<std::uint64_t>(static_cast<double>(room) * shortage.roomParts));
    Database::clear();
    Database().set("/Settings/LoadedBy", rankOf());
    const std::string before = writtenTree();
    bool outOfMemory = false;
    try {
      vorn::loadSettingsFileOnAllRanks(path, MPI_COMM_WORLD);
    } catch (const std::bad_alloc&) {
      outOfMemory = true;
    } catch (const std::exception& error) {
      ADD_FAILURE() << shortage.name << ", rank " << rankOf() << ": " << error.what();
    }
    EXPECT_TRUE(onEveryRank(outOfMemory)) << shortage.name;
    const int status = cosim_settings_load_file_on_all_ranks(path.c_str(), MPI_COMM_WORLD, 0);
    EXPECT_TRUE(onEveryRank(status == COSIM_OUT_OF_MEMORY))
        << shortage.name << ", rank " << rankOf() << ": " << status << " "
        << cosim_last_error_message();
    // The plain load on the rank short of memory says so too, rather than blame the file;
    // the agreement that follows keeps rank 0 from writing the next file meanwhile.
    if (rankOf() != 0) {
      EXPECT_THROW(vorn::loadSettingsFile(path), std::bad_alloc) << shortage.name;
    }
    EXPECT_TRUE(onEveryRank(writtenTree() == before)) << shortage.name;
  }
  if (rankOf() == 0) std::remove(setupPath().c_str());
}

}  // namespace
