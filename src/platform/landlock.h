#pragma once
// The kernel's own sandbox for file access (Landlock). A process that restricts itself
// keeps, for good and in every program it becomes or starts, only the access its rules
// give, whatever the files' permissions say: a program that gets out of its emulator still
// cannot write outside the directories it was given.
#include <string>
#include <vector>

// What a restricted process may still reach. Paths that do not exist are left out.
struct FileAccessRules {
  std::vector<std::string> read_only;  // read, and run programs, below these
  std::vector<std::string> read_write; // read, write, make, rename and remove below these (no
                                       // programs run from there, no links or devices made)
  std::vector<std::string> devices;    // device files (or directories of them): read, write and
                                       // device requests
  bool abstract_sockets = false;       // may reach abstract local sockets (a display server's)
};

// The Landlock version the running kernel offers: 0 when it has none (too old, or turned
// off at boot).
int landlock_abi_version();

// Restricts this process to `rules` with all the access kinds the kernel's version `abi`
// (above 0) tells apart, and from version 4 on refuses it every TCP bind and connect, from
// version 6 on signals to processes outside it. Sets no_new_privs first. False when it
// failed; then nothing was restricted.
bool restrict_file_access(const FileAccessRules& rules, int abi);
