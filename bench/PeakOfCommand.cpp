// cosim_bench_peak OUTPUT PROGRAM [ARGUMENT...]: runs the program with its standard output
// into OUTPUT and its standard error discarded, then prints its exit status and its maximum
// resident set in bytes.
//
// The benchmarks run it rather than starting the command themselves: a child started from a
// large process inherits that process's peak as its own at exec, and this program is small.

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

extern char** environ;

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: cosim_bench_peak OUTPUT PROGRAM [ARGUMENT...]\n");
    return 2;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, argv[1], O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t child = 0;
  const int spawned = posix_spawn(&child, argv[2], &actions, nullptr, argv + 2, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    std::fprintf(stderr, "cosim_bench_peak: cannot start %s\n", argv[2]);
    return 2;
  }
  int status = 0;
  rusage usage{};
  if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status)) return 2;
  // Linux counts the resident set in kilobytes.
  std::printf("%d %ld\n", WEXITSTATUS(status), usage.ru_maxrss * 1024L);
  return 0;
}
