#pragma once
// Running command lines: pipes, redirections, built-ins, batch files and host programs.
// ERRORLEVEL changes when a program ran (its exit code) or could not be started (1), and
// when a line outside any batch file names nothing that can be found (1). A name that finds
// nothing inside a batch file leaves it as it was, as do the built-ins, failed or not.
#include <string>

#include "interpreter/command_state.h"

// A whole line ('@' in front is dropped): REM, then its pipes ("A | B": A's output is B's input,
// through a temporary file) and each part's redirections ('<', '>', '>>'; NUL and CON as devices).
void run_command_line(CommandState& state, const std::string& line);

// One command without pipes or redirections: a drive alone, a built-in, or a program.
// `by_call`: a batch file it names returns here when it ends (CALL).
void run_simple_command(CommandState& state, const std::string& text, bool by_call = false);
