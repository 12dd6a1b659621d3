#pragma once
// The DOS machine that runs MS-DOS programs: `dosbox` on mvcommand's start-up PATH, or the
// command MORVIDE_DOS names ("none" turns it off). Each program gets a machine of its own,
// started without a shell from a private configuration in a private directory (named by
// mvcommand's process id) that goes when it ends. The machine sees the current directory
// as the root of a drive of its own (its current drive), the program's own directory, and
// the drives MORVIDE_DRIVES maps; never the host root behind the unmapped C: and Z:. It is
// a sandbox: secure mode inside, and the kernel's file rules and network filter around
// its process (machine_sandbox.h). Without a display it runs at full speed with SDL's
// dummy drivers and a time-out, its standard input is NUL unless '<' or '|' gives one, and
// the text screen the program left is shown afterwards. The program's standard output
// comes out on ours while it runs, unless the machine shows a window and ours is a
// terminal.
#include <string>
#include <vector>

#include "dos_machine/machine_settings.h"

struct DosMachine {
  bool found = false;
  bool turned_off = false; // MORVIDE_DOS=none
  std::string wanted;      // what MORVIDE_DOS names, or "dosbox"
  std::string host_path;   // the machine's program, when found
};

DosMachine find_dos_machine(const DosMachineSettings& settings);

struct DosProgramRun {
  std::string host_path;                    // the program
  std::string name;                         // as the command line named it
  std::string argument;                     // the argument text as written after the name
  std::vector<std::string> dos_environment; // the interpreter's DOS environment, "NAME=value"
  bool input_redirected = false;            // its handle 0 is our standard input ('<' or '|')
  std::string input_file;                   // the host path '<' named (empty for a pipe)
};

// Runs the program with the command's argument text as its command tail: words that name
// files below a drive of the machine become the machine's paths, the rest stays as
// written. Returns its exit code; when it could not run or did not end by itself, one
// message naming it and 1. An interrupt that ended it stays caught for the caller.
int run_dos_program(const DosProgramRun& run, const DosMachineSettings& settings);
