#pragma once
// Running command lines: pipes, redirections, built-ins, batch files and host programs.
// ERRORLEVEL becomes a program's exit code, 1 for a failed built-in, and stays as it was
// after a built-in that succeeded.
#include <string>

#include "command/command_state.h"

// A whole line ('@' in front is dropped): REM, then its pipes ("A | B": A's output is B's input,
// through a temporary file) and each part's redirections ('<', '>', '>>'; NUL and CON as devices).
void run_command_line(CommandState& state, const std::string& line);

// One command without pipes or redirections: a drive alone, a built-in, or a program.
void run_simple_command(CommandState& state, const std::string& text);
