#pragma once
// The C interface's handling of a load, for the libraries beside this one that fill the tree
// by other means (the collective load of MPI jobs): their loads report failures exactly as
// cosim_settings_load_file does, through this library's last error.

#include "cosim/CosimulationSettingsC.h"

#ifdef __cplusplus
extern "C" {
#endif

/** Runs "load" on "path" and "context" as cosim_settings_load_file runs its load: a null
 * "path" gives COSIM_INVALID_ARGUMENT, a refused settings file COSIM_FILE_REFUSED, any other
 * exception its status, and the message becomes this thread's last error. "function" names
 * the caller's entry point in messages about its arguments. */
VORN_COSIM_C_EXPORT int cosim_load_through(const char* function, const char* path,
                                           void (*load)(const char* path, void* context),
                                           void* context);

#ifdef __cplusplus
}
#endif
