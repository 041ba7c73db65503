// The check that a subcommand's output reached its destination.

#include <cerrno>
#include <cstring>
#include <ostream>

#include "cosim-settings/Commands.h"

namespace cosim::tool {

int checkOutput(int status, std::ostream& out, std::ostream& err) {
  errno = 0;
  out.flush();
  if (out) return status;
  // The failed write, if this flush made one, left its reason.
  const int reason = errno;
  err << "cosim-settings: the output could not be written in full"
      << (reason != 0 ? std::string(": ") + std::strerror(reason) : std::string()) << "\n";
  return kExitOutputFailed;
}

}  // namespace cosim::tool
