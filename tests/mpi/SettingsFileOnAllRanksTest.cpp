// The collective load on four ranks: every rank holds the root's tree, only the root reads,
// and a failure anywhere leaves every rank's tree as it was with the same error everywhere.

#include <gtest/gtest.h>
#include <mpi.h>

#include <cstdlib>
#include <functional>
#include <new>
#include <sstream>
#include <stdexcept>
#include <string>

#include "vorn/Database.h"
#include "vorn/SettingsFile.h"
#include "vorn/SettingsFileOnAllRanks.h"

namespace {

const std::string kSourceDir = std::getenv("VORN_TEST_SOURCE_DIR");
const std::string kSetup = kSourceDir + "/examples/fluid-structure.json";
const std::string kSyntaxError = kSourceDir + "/tests/mpi/data/syntax-error.json";
const std::string kMissing = kSourceDir + "/tests/mpi/data/no-such-file.json";

int rankOf() {
  int rank = 0;
  MPI_Comm_rank(MPI_COMM_WORLD, &rank);
  return rank;
}

int ranks() {
  int size = 0;
  MPI_Comm_size(MPI_COMM_WORLD, &size);
  return size;
}

std::string writtenTree() {
  std::ostringstream out;
  vorn::writeSettings(out);
  return out.str();
}

// True on every rank when every rank's "text" equals rank "from"'s.
bool sameOnEveryRank(const std::string& text, int from = 0) {
  std::string theirs = text;
  unsigned long long size = theirs.size();
  MPI_Bcast(&size, 1, MPI_UNSIGNED_LONG_LONG, from, MPI_COMM_WORLD);
  theirs.resize(size);
  MPI_Bcast(theirs.data(), static_cast<int>(size), MPI_CHAR, from, MPI_COMM_WORLD);
  int same = theirs == text ? 1 : 0;
  int all = 0;
  MPI_Allreduce(&same, &all, 1, MPI_INT, MPI_MIN, MPI_COMM_WORLD);
  return all == 1;
}

// A tree of this rank's own, so that a load that changed any rank's tree shows.
void fillRankTree() {
  Database::clear();
  Database().set("/Settings/LoadedBy", rankOf());
}

// The message that "load" throws, or "" when it loads.
std::string errorOf(const std::function<void()>& load) {
  try {
    load();
  } catch (const std::exception& error) {
    return error.what();
  }
  return "";
}

TEST(SettingsFileOnAllRanks, EveryRankHoldsTheTreeOfTheRoot) {
  fillRankTree();
  vorn::loadSettingsFileOnAllRanks(kSetup, MPI_COMM_WORLD);
  const std::string written = writtenTree();
  EXPECT_TRUE(sameOnEveryRank(written));
  if (rankOf() == 0) {
    vorn::loadSettingsFile(kSetup);
    EXPECT_EQ(written, writtenTree()) << "the plain load gives another tree";
  }
}

// Only the root is given a path that exists: the others never open theirs.
TEST(SettingsFileOnAllRanks, OnlyTheRootReadsTheFile) {
  for (const int root : {0, ranks() - 1}) {
    fillRankTree();
    const std::string path = rankOf() == root ? kSetup : kMissing;
    EXPECT_EQ(errorOf([&] { vorn::loadSettingsFileOnAllRanks(path, MPI_COMM_WORLD, root); }), "")
        << "root " << root;
    EXPECT_TRUE(sameOnEveryRank(writtenTree(), root)) << "root " << root;
    EXPECT_NO_THROW(Database("/Settings/CouplingParticipant")) << "root " << root;
  }
}

struct Refusal {
  const char* name;
  std::string path;
  std::size_t maxBytes;
};

// The root cannot read the file, or every rank refuses it: every rank throws the message of
// the plain load and keeps its tree.
TEST(SettingsFileOnAllRanks, ARefusedFileRaisesTheSameErrorEverywhereAndChangesNoTree) {
  const Refusal refusals[] = {
      {"missing file", kMissing, vorn::kDefaultMaxSettingsFileBytes},
      {"syntax error", kSyntaxError, vorn::kDefaultMaxSettingsFileBytes},
      {"over the size limit", kSetup, 100},
  };
  for (const Refusal& refusal : refusals) {
    for (const int root : {0, 2}) {
      fillRankTree();
      const std::string before = writtenTree();
      std::string message;
      try {
        vorn::loadSettingsFileOnAllRanks(refusal.path, MPI_COMM_WORLD, root, refusal.maxBytes);
        ADD_FAILURE() << refusal.name << ": loaded";
      } catch (const vorn::SettingsFileError& error) {
        message = error.what();
      }
      EXPECT_TRUE(sameOnEveryRank(message)) << refusal.name << ", root " << root;
      EXPECT_EQ(writtenTree(), before) << refusal.name << ", root " << root;
      if (rankOf() == root) {
        EXPECT_EQ(message, errorOf([&] { vorn::loadSettingsFile(refusal.path, refusal.maxBytes); }))
            << refusal.name;
      }
    }
  }
}

// Rank 2 alone refuses the bytes (a smaller limit stands in for a rank short of memory): the
// ranks that built the tree put theirs back, and every rank throws rank 2's error.
TEST(SettingsFileOnAllRanks, OneRankThatCannotLoadLeavesEveryTreeAsItWas) {
  fillRankTree();
  const std::string before = writtenTree();
  const std::size_t limit = rankOf() == 2 ? 100 : vorn::kDefaultMaxSettingsFileBytes;
  const std::string message =
      errorOf([&] { vorn::loadSettingsFileOnAllRanks(kSetup, MPI_COMM_WORLD, 0, limit); });
  EXPECT_NE(message.find("more than the limit of 100 bytes"), std::string::npos) << message;
  EXPECT_TRUE(sameOnEveryRank(message));
  EXPECT_EQ(writtenTree(), before);
}

TEST(SettingsFileOnAllRanks, ARootOutsideTheCommunicatorIsRefusedOnEveryRank) {
  for (const int root : {-1, ranks()}) {
    EXPECT_THROW(vorn::loadSettingsFileOnAllRanks(kSetup, MPI_COMM_WORLD, root),
                 std::invalid_argument);
  }
}

// Rank 0 names another root than the rest, or alone one outside the communicator: every rank
// is told, where the broadcasts from two roots would never meet.
TEST(SettingsFileOnAllRanks, RanksThatPassDifferentRootsAreRefusedOnEveryRank) {
  for (const int rootOfRankZero : {1, -1}) {
    const int root = rankOf() == 0 ? rootOfRankZero : 0;
    const std::string message =
        errorOf([&] { vorn::loadSettingsFileOnAllRanks(kSetup, MPI_COMM_WORLD, root); });
    EXPECT_NE(message.find("different roots"), std::string::npos) << message;
    EXPECT_TRUE(sameOnEveryRank(message)) << "rank 0 passes " << rootOfRankZero;
  }
}

}  // namespace
