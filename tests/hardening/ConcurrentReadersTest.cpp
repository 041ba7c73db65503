// Readers on many threads at once: the store lets any number of threads read while none
// writes. Sixteen threads walk every query over every entity of each example together, round
// after round, and each must see exactly what one thread alone sees.

#include <gtest/gtest.h>

#ifdef _WIN32
#include <malloc.h>
#include <windows.h>
#endif

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "query-table/QueryTable.h"
#include "query-table/SetupWalk.h"
#include "support/SettingsTest.h"
#include "vorn/SettingsFile.h"

namespace {

#ifdef _WIN32
// Windows gives every heap its low-fragmentation front end by itself; Wine only on request,
// and without it sixteen threads that allocate wait on one lock, a hundred times slower.
const bool kLowFragmentationHeap = [] {
  ULONG frontEnd = 2;
  return HeapSetInformation(reinterpret_cast<HANDLE>(_get_heap_handle()),
                            HeapCompatibilityInformation, &frontEnd, sizeof frontEnd) != 0;
}();
#endif

constexpr int kThreads = 16;
constexpr int kRounds = 40;

using cosim::querytable::Record;

// One line a record: the query with its arguments, then its answer or its error.
std::vector<std::string> walkOnce() {
  std::vector<std::string> lines;
  cosim::querytable::walkSetup([&lines](const Record& record) {
    std::string line = cosim::querytable::signature(*record.query);
    for (const std::string& argument : record.arguments) line += " [" + argument + "]";
    if (record.answer) {
      line += " = " + cosim::querytable::answerText(*record.answer);
      if (record.isDefault) line += " (default)";
    } else if (record.error) {
      line += " ! " + record.error->type + ": " + record.error->message;
    } else {
      line += " not asked";
    }
    lines.push_back(std::move(line));
  });
  return lines;
}

std::vector<std::filesystem::path> examples() {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(VORN_EXAMPLES)) {
    if (entry.path().extension() == ".json") files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

class ConcurrentReaders : public cosim::testing::SettingsTest {};

TEST_F(ConcurrentReaders, SixteenThreadsSeeWhatOneThreadSees) {
  const std::vector<std::filesystem::path> files = examples();
  ASSERT_FALSE(files.empty());
  for (const std::filesystem::path& file : files) {
    SCOPED_TRACE(file.filename().string());
    vorn::loadSettingsFile(file.string());
    const std::vector<std::string> alone = walkOnce();
    ASSERT_GT(alone.size(), 50u) << "the example walks too little to be evidence";

    // Every thread starts its first walk only once all are running, so that they overlap.
    std::atomic<int> ready{0};
    std::vector<std::vector<std::vector<std::string>>> seen(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
      threads.emplace_back([&, t] {
        ready.fetch_add(1);
        while (ready.load() < kThreads) std::this_thread::yield();
        for (int round = 0; round < kRounds; ++round) seen[t].push_back(walkOnce());
      });
    }
    for (std::thread& thread : threads) thread.join();

    for (int t = 0; t < kThreads; ++t) {
      for (int round = 0; round < kRounds; ++round) {
        EXPECT_EQ(seen[t][round], alone) << "thread " << t << ", round " << round;
      }
    }
  }
}

}  // namespace
