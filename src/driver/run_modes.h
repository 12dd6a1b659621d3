#pragma once
// The four run modes, chosen from the command line.
#include <string>
#include <vector>

#include "core/fatal_error.h"
#include "core/run_state.h"

// Runs MORVIDE with `arguments` (element 0 the program's path). Returns the fatal error
// that ended the run, or none (exit code 0). A generation run that hands over does not
// return.
FatalError run_morvide(RunState& state, const std::vector<std::string>& arguments);

// Writes the usage text.
void print_usage();
