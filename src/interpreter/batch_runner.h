#pragma once
// Running batch files: their lines read whole, '@' and ECHO, labels, the '%' forms, CALL
// and chaining.
#include <string>
#include <vector>

#include "interpreter/command_state.h"

// Runs the batch file at `host_path`; `arguments` are %0 (the name as written) and its
// parameters. Named by CALL, at the prompt, or on a line of the batch file a generation
// run wrote, it runs to its end (or EXIT) and the caller goes on with its echo state
// given back. Named on a line of any other batch file, it takes that batch file's place,
// and the caller never goes on. ERRORLEVEL is what its commands leave.
void run_batch_file(CommandState& state, const std::string& host_path,
                    const std::vector<std::string>& arguments, bool by_call);

// Moves the innermost batch file to the line after ":LABEL" (labels compare on their
// first 8 characters, ASCII case ignored); at a missing label it ends that batch file and
// returns false.
bool go_to_label(CommandState& state, const std::string& label);

// SHIFT: %1 becomes %0, %2 becomes %1, and so on, in the innermost batch file.
void shift_arguments(CommandState& state);
