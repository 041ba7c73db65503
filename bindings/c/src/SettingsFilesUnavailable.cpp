// A build without the settings-file loader: the load functions are there, so that every build
// exports the same functions, and say that they cannot load.

#include "Answers.h"
#include "Boundary.h"
#include "LoadThrough.h"
#include "cosim/CosimulationSettingsC.h"

namespace {

// Null arguments are refused first, as in a build with the loader.
template <class CheckArguments>
cosim_status unavailable(const char* function, CheckArguments&& checkArguments) {
  return cosim::c::guard(function, [&] {
    checkArguments();
    throw cosim::c::InterfaceError(COSIM_OTHER, "this build has no settings-file loader");
  });
}

}  // namespace

extern "C" cosim_status cosim_settings_load_file(const char* path) {
  return unavailable(__func__, [&] { cosim::c::requirePointer(path, "path"); });
}

extern "C" cosim_status cosim_settings_load_text(const char* text, const char* source_name) {
  return unavailable(__func__, [&] {
    cosim::c::requirePointer(text, "text");
    cosim::c::requirePointer(source_name, "source_name");
  });
}

extern "C" int cosim_load_through(const char* function, const char* path,
                                  void (* /*load*/)(const char*, void*), void* /*context*/) {
  return unavailable(function, [&] { cosim::c::requirePointer(path, "path"); });
}
