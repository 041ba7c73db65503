#pragma once
// Export macro of the settings store library.

#if defined(_WIN32)
#if defined(VORN_KERNEL_BUILDING)
#define VORN_KERNEL_EXPORT __declspec(dllexport)
#else
#define VORN_KERNEL_EXPORT __declspec(dllimport)
#endif
#else
#define VORN_KERNEL_EXPORT __attribute__((visibility("default")))
#endif
