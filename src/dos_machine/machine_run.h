#pragma once
// Waiting for the DOS machine while it runs: its standard output passed on as it comes,
// one line on standard error when it has run for a while without a display, and its end
// at the time-out or when an interrupt (Ctrl-C, SIGTERM, SIGHUP) comes.
#include <string>

#include "platform/confined_program.h"
#include "platform/followed_file.h"

struct MachineWait {
  std::string name;               // the program, as messages name it
  int time_out_seconds = 0;       // 0: none
  bool headless = true;           // nobody sees the machine's window: say that it still runs
  FollowedFile* output = nullptr; // the program's standard output, when it is passed on
};

enum class MachineEnd { ended, timed_out, interrupted, output_gone };

// Waits until the machine ends, or ends it: at the time-out, on an interrupt, and when the
// reader of our output has gone (a SIGPIPE held back, interrupts.h). `exit_status` gets its
// exit code when it ended by itself. Asked to end, the machine gets a moment to write out
// what it holds before it is killed; what the program wrote is passed on to standard output
// throughout.
MachineEnd wait_for_machine(ConfinedProgram& machine, const MachineWait& wait, int& exit_status);
