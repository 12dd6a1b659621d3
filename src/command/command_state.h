#pragma once
// The interpreter's state for the life of the process.
#include <string>
#include <vector>

#include "platform/text_file.h"

// One batch file being run. CALL and a batch file named on a line each add one.
struct BatchFrame {
  TextReader reader;
  std::vector<std::string> arguments; // %0 (the name as written) to %9
  bool ended = false;                 // EXIT, a missing label or the end of the file
};

struct CommandState {
  int errorlevel = 0;  // the last exit code: ERRORLEVEL, and mvcommand's own exit code
  bool echo_on = true; // batch lines are shown before they run
  bool exit_requested = false;
  std::string own_path;            // mvcommand's own real path
  std::string own_dir;             // the directory that holds it
  std::string adapter_dir;         // its ../libexec/morvide
  std::vector<BatchFrame> batches; // the batch files being run, innermost last
};

// Fills in the interpreter's own paths and names it in COMSPEC for the programs it starts.
void initialize_command_state(CommandState& state);
