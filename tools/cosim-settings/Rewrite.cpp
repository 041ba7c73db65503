// Where format and set write the file they rewrite.

#include <exception>
#include <fstream>
#include <string>

#include "cosim-settings/Commands.h"
#include "vorn/SettingsFile.h"

namespace cosim::tool {

std::string byteOrderMarkOf(const SettingsInput& input) {
  constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";
  // Standard input cannot be opened again by name, so no mark is reported for it.
  if (input.file == "-") return "";
  char start[3] = {};
  std::ifstream file(input.file, std::ios::binary);
  // A file that cannot be opened or has fewer than three bytes fails this read and counts as
  // having no mark.
  if (!file.read(start, sizeof start)) return "";
  return std::string(start, sizeof start) == kByteOrderMark ? kByteOrderMark : "";
}

int writeRewritten(const RewriteOptions& options, const std::string& text, std::ostream& out,
                   std::ostream& err) {
  // Without an output file the input is its own destination, so input from "-" goes to standard
  // output.
  const std::string& destination =
      options.outputFile.empty() ? options.input.file : options.outputFile;
  if (destination == "-") {
    out << text;
    return kExitSuccess;
  }
  try {
    vorn::writeTextFileAtomically(destination, text);
  } catch (const std::exception& error) {
    err << error.what() << "\n";
    return kExitOutputFailed;
  }
  return kExitSuccess;
}

}  // namespace cosim::tool
