#pragma once
// Text as a Windows editor saves it.

#include <string>

namespace cosim::testing {

/// "text" with each "\n" written as "\r\n".
inline std::string withCrlf(const std::string& text) {
  std::string result;
  for (const char c : text) {
    if (c == '\n') result += '\r';
    result += c;
  }
  return result;
}

}  // namespace cosim::testing
