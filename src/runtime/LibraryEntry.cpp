// Load-time entry point of the library on Windows.

#include <windows.h>

// The library keeps no per-thread state, so it asks not to be told of threads coming and
// going.
BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID /*reserved*/) {
  if (reason == DLL_PROCESS_ATTACH) DisableThreadLibraryCalls(instance);
  return TRUE;
}
