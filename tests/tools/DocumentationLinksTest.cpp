// The README and the pages it leads to: every file or folder that a page links to exists, so
// that moving a page or a file cannot leave a reader at a dead link.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace cosim::testing {
namespace {

namespace fs = std::filesystem;

const fs::path kSource = VORN_SOURCE_DIR;

std::vector<fs::path> pages() {
  std::vector<fs::path> found = {kSource / "README.md", kSource / "CONTRIBUTING.md"};
  for (const fs::directory_entry& entry : fs::directory_iterator(kSource / "doc")) {
    if (entry.path().extension() == ".md") found.push_back(entry.path());
  }
  return found;
}

// The targets of the page's Markdown links that name a file of the repository.
std::vector<std::string> linkedFiles(const fs::path& page) {
  std::ifstream in(page);
  std::stringstream text;
  text << in.rdbuf();
  const std::string content = text.str();
  static const std::regex link(R"(\]\(([^)\s#]+)(#[^)\s]*)?\))");
  std::vector<std::string> targets;
  for (std::sregex_iterator it(content.begin(), content.end(), link), end; it != end; ++it) {
    const std::string target = (*it)[1];
    if (target.find("://") == std::string::npos) targets.push_back(target);
  }
  return targets;
}

TEST(Documentation, EveryLinkedFileExists) {
  for (const fs::path& page : pages()) {
    for (const std::string& target : linkedFiles(page)) {
      EXPECT_TRUE(fs::exists(page.parent_path() / target))
          << page.lexically_relative(kSource) << " links to " << target << ", which is missing";
    }
  }
}

TEST(Documentation, ReadmeStaysShort) {
  std::ifstream in(kSource / "README.md");
  std::size_t lines = 0;
  for (std::string line; std::getline(in, line);) ++lines;
  EXPECT_LT(lines, 300U) << "the README leads to the pages under doc/; details belong there";
}

}  // namespace
}  // namespace cosim::testing
