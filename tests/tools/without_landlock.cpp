// without_landlock PROGRAM [ARGUMENTS...]: runs the program as on a kernel without Landlock,
// whose system calls then fail with ENOSYS for it and everything it starts.
#include <seccomp.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

int main(int argc, char** argv) {
  if (argc < 2)
    return 2;
  scmp_filter_ctx filter = seccomp_init(SCMP_ACT_ALLOW);
  const int calls[] = {SCMP_SYS(landlock_create_ruleset), SCMP_SYS(landlock_add_rule),
                       SCMP_SYS(landlock_restrict_self)};
  for (int call : calls) {
    if (!filter || seccomp_rule_add(filter, SCMP_ACT_ERRNO(ENOSYS), call, 0) != 0)
      return 2;
  }
  if (seccomp_load(filter) != 0)
    return 2;
  execv(argv[1], argv + 1);
  std::perror(argv[1]);
  return 127;
}
