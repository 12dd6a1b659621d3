#include "platform/landlock.h"

#include <fcntl.h>
#include <linux/landlock.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include "platform/host_files.h"

// The system headers may be older than the running kernel: what later versions added is
// declared here, with the kernel's own numbers.
#ifndef __NR_landlock_create_ruleset
#define __NR_landlock_create_ruleset 444
#define __NR_landlock_add_rule 445
#define __NR_landlock_restrict_self 446
#endif
#ifndef LANDLOCK_CREATE_RULESET_VERSION
#define LANDLOCK_CREATE_RULESET_VERSION (1U << 0)
#endif
#ifndef LANDLOCK_ACCESS_FS_REFER
#define LANDLOCK_ACCESS_FS_REFER (1ULL << 13)
#endif
#ifndef LANDLOCK_ACCESS_FS_TRUNCATE
#define LANDLOCK_ACCESS_FS_TRUNCATE (1ULL << 14)
#endif
#ifndef LANDLOCK_ACCESS_FS_IOCTL_DEV
#define LANDLOCK_ACCESS_FS_IOCTL_DEV (1ULL << 15)
#endif
#ifndef LANDLOCK_ACCESS_NET_BIND_TCP
#define LANDLOCK_ACCESS_NET_BIND_TCP (1ULL << 0)
#define LANDLOCK_ACCESS_NET_CONNECT_TCP (1ULL << 1)
#endif
#ifndef LANDLOCK_SCOPE_ABSTRACT_UNIX_SOCKET
#define LANDLOCK_SCOPE_ABSTRACT_UNIX_SOCKET (1ULL << 0)
#define LANDLOCK_SCOPE_SIGNAL (1ULL << 1)
#endif

namespace {

// The ruleset's attributes as the newest kernels take them; an older kernel is given only
// the fields its version knows (ruleset_size).
struct RulesetAttributes {
  uint64_t handled_access_fs = 0;
  uint64_t handled_access_net = 0; // version 4
  uint64_t scoped = 0;             // version 6
};

size_t ruleset_size(int abi) {
  if (abi >= 6)
    return sizeof(RulesetAttributes);
  if (abi >= 4)
    return offsetof(RulesetAttributes, scoped);
  return offsetof(RulesetAttributes, handled_access_net);
}

constexpr uint64_t read_access = LANDLOCK_ACCESS_FS_READ_FILE | LANDLOCK_ACCESS_FS_READ_DIR;
// What a directory of files to work on allows. Running programs, links, devices, sockets
// and pipes are left out: nothing the emulated program writes can be run on the host or
// lead elsewhere.
constexpr uint64_t write_access = read_access | LANDLOCK_ACCESS_FS_WRITE_FILE |
                                  LANDLOCK_ACCESS_FS_REMOVE_DIR | LANDLOCK_ACCESS_FS_REMOVE_FILE |
                                  LANDLOCK_ACCESS_FS_MAKE_DIR | LANDLOCK_ACCESS_FS_MAKE_REG |
                                  LANDLOCK_ACCESS_FS_REFER | LANDLOCK_ACCESS_FS_TRUNCATE;
constexpr uint64_t device_access = read_access | LANDLOCK_ACCESS_FS_WRITE_FILE |
                                   LANDLOCK_ACCESS_FS_IOCTL_DEV | LANDLOCK_ACCESS_FS_TRUNCATE;
// The kinds of access that apply to a file itself (the others concern directories).
constexpr uint64_t file_access = LANDLOCK_ACCESS_FS_EXECUTE | LANDLOCK_ACCESS_FS_WRITE_FILE |
                                 LANDLOCK_ACCESS_FS_READ_FILE | LANDLOCK_ACCESS_FS_TRUNCATE |
                                 LANDLOCK_ACCESS_FS_IOCTL_DEV;

// Every kind of file access the kernel's version tells apart.
uint64_t handled_file_access(int abi) {
  uint64_t handled = (LANDLOCK_ACCESS_FS_MAKE_SYM << 1) - 1; // version 1
  if (abi >= 2)
    handled |= LANDLOCK_ACCESS_FS_REFER;
  if (abi >= 3)
    handled |= LANDLOCK_ACCESS_FS_TRUNCATE;
  if (abi >= 5)
    handled |= LANDLOCK_ACCESS_FS_IOCTL_DEV;
  return handled;
}

// Allows `access` below `path` (or on the file itself). A path that is not there is left
// out; false when the kernel refused the rule.
bool add_path_rule(const FileHandle& ruleset, const std::string& path, uint64_t access,
                   uint64_t handled) {
  FileHandle target(open(path.c_str(), O_PATH | O_CLOEXEC));
  if (!target.is_open())
    return true;
  struct stat info;
  if (fstat(target.descriptor(), &info) != 0)
    return true;
  landlock_path_beneath_attr rule = {};
  rule.allowed_access = access & handled & (S_ISDIR(info.st_mode) ? ~uint64_t{0} : file_access);
  rule.parent_fd = target.descriptor();
  return rule.allowed_access == 0 || syscall(__NR_landlock_add_rule, ruleset.descriptor(),
                                             LANDLOCK_RULE_PATH_BENEATH, &rule, 0) == 0;
}

bool add_path_rules(const FileHandle& ruleset, const std::vector<std::string>& paths,
                    uint64_t access, uint64_t handled) {
  for (const std::string& path : paths) {
    if (!add_path_rule(ruleset, path, access, handled))
      return false;
  }
  return true;
}

} // namespace

int landlock_abi_version() {
  long version = syscall(__NR_landlock_create_ruleset, nullptr, 0, LANDLOCK_CREATE_RULESET_VERSION);
  return version > 0 ? static_cast<int>(version) : 0;
}

bool restrict_file_access(const FileAccessRules& rules, int abi) {
  if (abi <= 0)
    return false;
  RulesetAttributes attributes;
  attributes.handled_access_fs = handled_file_access(abi);
  attributes.handled_access_net = LANDLOCK_ACCESS_NET_BIND_TCP | LANDLOCK_ACCESS_NET_CONNECT_TCP;
  attributes.scoped =
      LANDLOCK_SCOPE_SIGNAL | (rules.abstract_sockets ? 0 : LANDLOCK_SCOPE_ABSTRACT_UNIX_SOCKET);
  FileHandle ruleset(
      static_cast<int>(syscall(__NR_landlock_create_ruleset, &attributes, ruleset_size(abi), 0)));
  if (!ruleset.is_open())
    return false;
  uint64_t handled = attributes.handled_access_fs;
  uint64_t read_and_run = read_access | LANDLOCK_ACCESS_FS_EXECUTE;
  if (!add_path_rules(ruleset, rules.read_only, read_and_run, handled) ||
      !add_path_rules(ruleset, rules.read_write, write_access, handled) ||
      !add_path_rules(ruleset, rules.devices, device_access, handled))
    return false;
  return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
         syscall(__NR_landlock_restrict_self, ruleset.descriptor(), 0) == 0;
}
