// peak_memory FILE PROGRAM ARGUMENT...: runs the program with this process's standard
// streams, environment and directory, waits, writes the most memory the program held at
// once (its peak resident set in KiB, its children's included) to FILE, and exits with
// the program's exit code. Started from this small process, the figure is the program's
// own: one started straight from a test counts the test's memory too, since it begins in
// the test's address space before it becomes the program.
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cstdio>

extern char** environ;

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: peak_memory FILE PROGRAM ARGUMENT...\n");
    return 125;
  }
  pid_t child = 0;
  if (posix_spawn(&child, argv[2], nullptr, nullptr, argv + 2, environ) != 0)
    return 127;
  int status = 0;
  struct rusage usage {};
  if (wait4(child, &status, 0, &usage) != child)
    return 125;
  std::FILE* out = std::fopen(argv[1], "w");
  if (!out)
    return 125;
  std::fprintf(out, "%ld\n", usage.ru_maxrss);
  std::fclose(out);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
