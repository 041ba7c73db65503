#pragma once
/* Loading one settings file into every process of an MPI job from C: one rank reads it, the
 * others receive its bytes. In the library Vorn.CosimulationSettings.C.MPI, beside the C
 * interface, whose statuses and last error it reports through. */

#include <mpi.h>

#include "cosim/CosimulationSettingsC.h"

#if defined(VORN_COSIM_C_STATIC)
#define VORN_COSIM_C_MPI_EXPORT
#elif defined(_WIN32)
#if defined(VORN_COSIM_C_MPI_BUILDING)
#define VORN_COSIM_C_MPI_EXPORT __declspec(dllexport)
#else
#define VORN_COSIM_C_MPI_EXPORT __declspec(dllimport)
#endif
#else
#define VORN_COSIM_C_MPI_EXPORT __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

/** As cosim_settings_load_file, on every rank of "comm" at once: a collective call that every
 * rank makes with the same "root". Only rank "root" reads "path" (the others' "path" is not
 * used, but must not be null: a null path on any rank gives COSIM_INVALID_ARGUMENT on every
 * rank); every rank loads its bytes. All or nothing: when the root cannot read the file or
 * any rank cannot load it, every rank returns the same status (COSIM_FILE_REFUSED for a
 * refused file, COSIM_OUT_OF_MEMORY where a rank runs short of memory) with the same
 * cosim_last_error_message(), and every rank's tree stays as it was. */
VORN_COSIM_C_MPI_EXPORT int cosim_settings_load_file_on_all_ranks(const char* path, MPI_Comm comm,
                                                                  int root);

/** As cosim_settings_load_file_on_all_ranks with the Fortran handle of the communicator, as
 * MPI_Comm_c2f gives it and Fortran's MPI modules hold it. */
VORN_COSIM_C_MPI_EXPORT int cosim_settings_load_file_on_all_ranks_f(const char* path, MPI_Fint comm,
                                                                    int root);

#ifdef __cplusplus
}
#endif
