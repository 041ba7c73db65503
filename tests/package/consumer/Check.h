#pragma once
// The consumers' one check: a wrong answer is named on stderr and counted.

#include <iostream>

namespace consumer {

inline int failures = 0;

inline void check(bool good, const char* what) {
  if (!good) {
    std::cerr << "wrong: " << what << "\n";
    ++failures;
  }
}

}  // namespace consumer
