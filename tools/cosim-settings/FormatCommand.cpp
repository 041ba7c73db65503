// format: the settings file in the one layout, its key order and "$comment" members kept.

#include <ostream>
#include <string>

#include "cosim-settings/Commands.h"
#include "vorn/SettingsLayout.h"
#include "vorn/SourceMap.h"

namespace cosim::tool {

int runFormat(const FormatOptions& options, std::ostream& out, std::ostream& err) {
  vorn::SourceMap source;
  if (!loadSetup(options.file.input, err, &source)) return kExitUsage;
  // A file that loads is one JSON value, so the layout always has one to lay out.
  const std::string formatted = vorn::formatSettingsText(source.text());
  const bool unchanged = formatted == source.text();
  if (options.check) {
    if (unchanged) return kExitSuccess;
    const std::string& file = options.file.input.file;
    err << (file == "-" ? "<stdin>" : file) << ": not formatted; cosim-settings format " << file
        << " lays it out\n";
    return kExitProblems;
  }
  // A file already in the layout is left as it is, its time of change too.
  const bool inPlace = options.file.outputFile.empty() && options.file.input.file != "-";
  if (unchanged && inPlace) return kExitSuccess;
  return writeRewritten(options.file, byteOrderMarkOf(options.file.input) + formatted, out, err);
}

}  // namespace cosim::tool
