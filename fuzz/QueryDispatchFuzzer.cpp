// The query dispatcher of the cosim-settings command, resolveQuery and ask, with arbitrary
// names and arguments on a loaded example: a query answers, or fails with an argument error,
// a store error or its own std::runtime_error, and never changes the tree.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "query-table/QueryTable.h"
#include "vorn/Database.h"
#include "vorn/SettingsFile.h"

namespace {

using namespace cosim::querytable;

std::string dumpTree() {
  std::ostringstream out;
  vorn::writeSettings(out);
  return out.str();
}

std::string& loadedDump() {
  static std::string dump;
  return dump;
}

// One word a line: the query name, then its arguments.
std::vector<std::string> wordsOf(const std::string& input) {
  std::vector<std::string> words;
  std::size_t begin = 0;
  while (true) {
    const std::size_t end = input.find('\n', begin);
    words.push_back(input.substr(begin, end - begin));
    if (end == std::string::npos) return words;
    begin = end + 1;
  }
}

void run(const Query& query, const Arguments& arguments) {
  try {
    const Answer answer = ask(query, arguments);
    (void)answerText(answer);
    (void)plainAnswerText(answer);
    (void)isDefaultAnswer(query, arguments, answer);
  } catch (const ArgumentError&) {
    (void)describeError(std::current_exception());
  } catch (const Database::Exception&) {
    (void)describeError(std::current_exception());
  } catch (const std::runtime_error&) {
    (void)describeError(std::current_exception());
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  vorn::loadSettingsFile(VORN_FUZZ_EXAMPLE);
  loadedDump() = dumpTree();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::string> words =
      wordsOf(std::string(reinterpret_cast<const char*>(data), size));
  const std::string& name = words.front();
  const Arguments arguments(words.begin() + 1, words.end());

  for (const Query* row : findQueries(name)) (void)signature(*row);
  if (const Query* query = resolveQuery(name, arguments)) {
    run(*query, arguments);
  } else {
    (void)closestQueryNames(name);
  }
  // Any row with these arguments: a wrong count must be refused before anything is read.
  const std::vector<Query>& table = queries();
  run(table[size % table.size()], arguments);

  if (dumpTree() != loadedDump()) std::abort();
  return 0;
}
