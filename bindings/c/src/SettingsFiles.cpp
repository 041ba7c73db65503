// Loading a settings file from C. A refused file keeps the loader's message, which gives
// file, line, column and JSON pointer.

#include <string>

#include "Answers.h"
#include "Boundary.h"
#include "LoadThrough.h"
#include "cosim/CosimulationSettingsC.h"
#include "vorn/SettingsFile.h"

namespace {

// Runs each C load inside guard, so that exceptions end as a status and a last error. A refused
// settings file is singled out first, because guard alone would not give it COSIM_FILE_REFUSED.
template <class Load>
cosim_status load(const char* function, Load&& loadSettings) {
  return cosim::c::guard(function, [&] {
    try {
      loadSettings();
    } catch (const vorn::SettingsFileError& error) {
      // Thrown out of the inner handler into guard's; false keeps the entry point's name off the
      // loader's message.
      throw cosim::c::InterfaceError(COSIM_FILE_REFUSED, error.what(), false);
    }
  });
}

}  // namespace

extern "C" cosim_status cosim_settings_load_file(const char* path) {
  return load(__func__, [&] { vorn::loadSettingsFile(cosim::c::nameArgument(path, "path")); });
}

extern "C" cosim_status cosim_settings_load_text(const char* text, const char* source_name) {
  return load(__func__, [&] {
    const std::string settings = cosim::c::nameArgument(text, "text");
    vorn::loadSettings(settings, cosim::c::nameArgument(source_name, "source_name"));
  });
}

extern "C" int cosim_load_through(const char* function, const char* path,
                                  void (*loadPath)(const char*, void*), void* context) {
  // The temporary string lives until loadPath returns, so the callback must not keep the pointer.
  return load(function, [&] { loadPath(cosim::c::nameArgument(path, "path").c_str(), context); });
}
