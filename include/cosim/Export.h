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
