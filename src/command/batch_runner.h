#pragma once
// Running batch files: their lines read whole, '@' and ECHO, labels, the '%' forms.
#include <string>
#include <vector>

#include "command/command_state.h"

// Runs the batch file at `host_path` to its end (or EXIT). `arguments` are %0 to %9:
// the name as written first. ERRORLEVEL is what its commands leave.
void run_batch_file(CommandState& state, const std::string& host_path,
                    const std::vector<std::string>& arguments);

// Moves the innermost batch file to the line after ":LABEL"; at a missing label it ends
// that batch file and returns false.
bool go_to_label(CommandState& state, const std::string& label);
