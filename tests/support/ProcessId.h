#pragma once
// The id of the test process, to keep the files of test programs that CTest runs in
// parallel apart.

#ifdef _WIN32
#include <process.h>
#else
#include <unistd.h>
#endif

namespace cosim::testing {

inline int getProcessId() {
#ifdef _WIN32
  return _getpid();
#else
  return static_cast<int>(getpid());
#endif
}

}  // namespace cosim::testing
