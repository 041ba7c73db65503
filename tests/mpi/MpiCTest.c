/* The collective load from C on four ranks: loaded everywhere from the root's file alone, with
 * any root, and a refused file failing on every rank alike with every tree left as it was. */

#include <mpi.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "cosim/CosimulationSettingsMpiC.h"

static int rank;
static int size;
static int failures;

static void check(int condition, const char* what) {
  if (!condition) {
    fprintf(stderr, "rank %d: failed: %s\n", rank, what);
    ++failures;
  }
}

/* True on every rank when every rank's "text" equals rank 0's. */
static int same_on_every_rank(const char* text) {
  char theirs[4096] = {0};
  int same = 0;
  int all = 0;
  if (rank == 0) snprintf(theirs, sizeof theirs, "%s", text);
  MPI_Bcast(theirs, (int)sizeof theirs, MPI_CHAR, 0, MPI_COMM_WORLD);
  same = strcmp(theirs, text) == 0;
  MPI_Allreduce(&same, &all, 1, MPI_INT, MPI_MIN, MPI_COMM_WORLD);
  return all;
}

/* A tree of this rank's own: EndTime is the rank's number. */
static void fill_rank_tree(void) {
  check(cosim_settings_clear() == COSIM_OK, "clear");
  check(cosim_settings_set_double("/Settings/EndTime", rank) == COSIM_OK, "set EndTime");
}

static double end_time(void) {
  double value = -1.0;
  check(cosim_get_end_time(&value) == COSIM_OK, "get EndTime");
  return value;
}

int main(int argc, char** argv) {
  const char* source_dir = getenv("VORN_TEST_SOURCE_DIR");
  char setup[1024];
  char syntax_error[1024];
  char missing[1024];
  const char* refused[2];
  const int roots[2] = {0, 3};
  int i;
  int r;
  int any_failed = 0;
  MPI_Init(&argc, &argv);
  MPI_Comm_rank(MPI_COMM_WORLD, &rank);
  MPI_Comm_size(MPI_COMM_WORLD, &size);
  snprintf(setup, sizeof setup, "%s/examples/fluid-structure.json", source_dir);
  snprintf(syntax_error, sizeof syntax_error, "%s/tests/mpi/data/syntax-error.json", source_dir);
  snprintf(missing, sizeof missing, "%s/tests/mpi/data/no-such-file.json", source_dir);
  refused[0] = missing;
  refused[1] = syntax_error;

  /* Only the root is given the file, from a root 0 and from the last rank; also through the
   * Fortran handle of the communicator. */
  for (r = 0; r < 2; ++r) {
    const int root = roots[r] < size ? roots[r] : size - 1;
    fill_rank_tree();
    check(cosim_settings_load_file_on_all_ranks(rank == root ? setup : missing, MPI_COMM_WORLD,
                                                root) == COSIM_OK,
          cosim_last_error_message());
    check(end_time() == 0.5, "EndTime of the root's file");
  }
  fill_rank_tree();
  check(cosim_settings_load_file_on_all_ranks_f(setup, MPI_Comm_c2f(MPI_COMM_WORLD), 0) == COSIM_OK,
        "load through the Fortran handle");
  check(end_time() == 0.5, "EndTime through the Fortran handle");

  /* A missing file and a syntax error: COSIM_FILE_REFUSED and one message on every rank, as
   * the plain load gives it on the root, and every tree as it was. */
  for (i = 0; i < 2; ++i) {
    char message[4096];
    fill_rank_tree();
    check(
        cosim_settings_load_file_on_all_ranks(refused[i], MPI_COMM_WORLD, 0) == COSIM_FILE_REFUSED,
        "refused file");
    snprintf(message, sizeof message, "%s", cosim_last_error_message());
    check(same_on_every_rank(message), "the same message on every rank");
    check(end_time() == rank, "tree left as it was");
    if (rank == 0) {
      check(cosim_settings_load_file(refused[i]) == COSIM_FILE_REFUSED, "plain load refuses");
      check(strcmp(message, cosim_last_error_message()) == 0, "the plain load's message");
    }
  }

  check(cosim_settings_load_file_on_all_ranks(NULL, MPI_COMM_WORLD, 0) == COSIM_INVALID_ARGUMENT,
        "null path");
  /* A null path on one rank alone: every rank is told, none is left waiting in the load. */
  check(cosim_settings_load_file_on_all_ranks(rank == 1 ? NULL : setup, MPI_COMM_WORLD, 0) ==
            COSIM_INVALID_ARGUMENT,
        "null path on one rank");
  check(same_on_every_rank(cosim_last_error_message()), "the same message for a null path");

  MPI_Allreduce(&failures, &any_failed, 1, MPI_INT, MPI_MAX, MPI_COMM_WORLD);
  if (rank == 0) printf("%s\n", any_failed == 0 ? "all passed" : "FAILED");
  MPI_Finalize();
  return any_failed == 0 ? 0 : 1;
}
