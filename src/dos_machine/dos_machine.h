#pragma once
// The DOS machine that runs MS-DOS programs: `dosbox` on PATH, or the command MORVIDE_DOS
// names ("none" turns it off). Each program gets a machine of its own, started without a
// shell from a private configuration in a private temporary directory that goes when it
// ends. The machine sees the current directory as the root of a drive of its own (its
// current drive), the program's own directory, and the drives MORVIDE_DRIVES maps; never
// the host root behind the unmapped C: and Z:. Without DISPLAY and WAYLAND_DISPLAY it runs
// with SDL's dummy drivers and a time-out (MORVIDE_DOS_TIMEOUT, seconds; 0 for none). The
// program's standard output comes out on ours when it ends, unless the machine shows a
// window and ours is a terminal.
#include <string>

struct DosMachine {
  bool found = false;
  bool turned_off = false; // MORVIDE_DOS=none
  std::string wanted;      // what MORVIDE_DOS names, or "dosbox"
  std::string host_path;   // the machine's program, when found
};

DosMachine find_dos_machine();

// Runs the MS-DOS program at `host_path`, named `name` on the command line, with the
// command's argument text (`argument`, as written after the name) as its command tail:
// words that name files below a drive of the machine become the machine's paths, the rest
// stays as written. Returns its exit code; when it could not run, one message naming it and 1.
int run_dos_program(const std::string& host_path, const std::string& name,
                    const std::string& argument);
