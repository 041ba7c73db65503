#pragma once
// A file kept in the tree that a program of the build writes (the schema, the key reference):
// a stale one fails with one line that names it and the command that rewrites it, then only
// the lines that differ.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace cosim::testing {

inline constexpr char kRegenerateCommand[] = "cmake --build build/default --target regenerate";

inline std::vector<std::string> textLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

/// The lines between the first and the last that differ, as "-" kept and "+" written, after
/// the number of the first.
inline std::string differingLines(const std::string& kept, const std::string& written) {
  const std::vector<std::string> old = textLines(kept);
  const std::vector<std::string> now = textLines(written);
  std::size_t first = 0;
  while (first < old.size() && first < now.size() && old[first] == now[first]) ++first;
  std::size_t fromEnd = 0;
  while (fromEnd < old.size() - first && fromEnd < now.size() - first &&
         old[old.size() - 1 - fromEnd] == now[now.size() - 1 - fromEnd]) {
    ++fromEnd;
  }
  std::string text = "@@ line " + std::to_string(first + 1) + "\n";
  for (std::size_t i = first; i < old.size() - fromEnd; ++i) text += "-" + old[i] + "\n";
  for (std::size_t i = first; i < now.size() - fromEnd; ++i) text += "+" + now[i] + "\n";
  return text;
}

/// Fails unless the file "path" of the source tree "sourceDirectory" holds "written".
inline void expectKeptAsWritten(const std::string& sourceDirectory, const std::string& path,
                                const std::string& written) {
  std::ifstream in(sourceDirectory + "/" + path, std::ios::binary);
  std::ostringstream kept;
  kept << in.rdbuf();
  if (kept.str() == written) return;
  ADD_FAILURE() << path << " is stale; run: " << kRegenerateCommand << "\n"
                << differingLines(kept.str(), written);
}

}  // namespace cosim::testing
