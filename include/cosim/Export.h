#pragma once
// Export macro of the settings query library.

#if defined(VORN_COSIM_STATIC)
#define VORN_COSIM_EXPORT
#elif defined(_WIN32)
#if defined(VORN_COSIM_BUILDING)
#define VORN_COSIM_EXPORT __declspec(dllexport)
#else
#define VORN_COSIM_EXPORT __declspec(dllimport)
#endif
#else
#define VORN_COSIM_EXPORT __attribute__((visibility("default")))
#endif

// An exception type defined in a header alone, thrown by the library and caught by its
// callers: under ELF its type information must be one for all, so it is visible; Windows
// compares exception types by name, and the library's exports stay the queries.
#if defined(_WIN32)
#define VORN_COSIM_VISIBLE
#else
#define VORN_COSIM_VISIBLE __attribute__((visibility("default")))
#endif
