// Runs a program with few handles: "with_file_limit N PROGRAM ARGS..." lowers the limit of
// open files to N (as a user can) and becomes PROGRAM, so that a test shows a walk holding
// a bounded number of handles whatever the depth of the tree.
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc < 3)
    return 125;
  struct rlimit limit;
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0)
    return 125;
  limit.rlim_cur = std::strtoul(argv[1], nullptr, 10);
  if (setrlimit(RLIMIT_NOFILE, &limit) != 0)
    return 125;
  execv(argv[2], argv + 2);
  std::perror(argv[2]);
  return 126;
}
