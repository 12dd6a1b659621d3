#pragma once
// The generation run: creates the work directory, writes the chosen section into the batch
// file with the clean-up line, and hands over to the command interpreter.
#include <string>

#include "core/fatal_error.h"
#include "core/run_state.h"

// Writes the batch file's last line, which starts the clean-up run: "morvide /r " and the
// DEF argument.
void write_cleanup_line(RunState& state, const std::string& def_argument);

// `def_argument` is the DEF file's path exactly as the command line gave it.
FatalError run_generation(RunState& state, const std::string& def_argument);
