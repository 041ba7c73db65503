/*
 * Takes a comma-separated size option out of the command line, so that the arguments left over can
 * go to the benchmark library, which reports options it does not know.
 */
#include "BenchSuite.h"

#include <sstream>
#include <stdexcept>

namespace cosim::bench {

std::vector<std::size_t> takeSizesOption(int& argc, char** argv, const std::string& name,
                                         const std::vector<std::size_t>& fallback) {
  const std::string prefix = "--" + name + "=";
  std::vector<std::size_t> sizes = fallback;
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument.compare(0, prefix.size(), prefix) != 0) {
      // Kept arguments move down over removed ones; "kept" never passes i, so no unread argument
      // is overwritten.
      argv[kept++] = argv[i];
      continue;
    }
    // A repeated option replaces the earlier list, and "none" leaves it empty.
    sizes.clear();
    if (argument.substr(prefix.size()) == "none") continue;
    std::istringstream list(argument.substr(prefix.size()));
    for (std::string item; std::getline(list, item, ',');) {
      if (item.empty()) continue;
      sizes.push_back(static_cast<std::size_t>(std::stoull(item)));
    }
    if (sizes.empty()) throw std::invalid_argument("no sizes in " + argument + " (say none)");
  }
  argc = kept;
  return sizes;
}

}  // namespace cosim::bench
