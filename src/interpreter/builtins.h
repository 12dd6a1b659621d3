#pragma once
// The built-in commands, found by name with ASCII case ignored. Each returns 0 when it
// succeeded and 1 when it failed (after its message); ERRORLEVEL stays as it was either way.
#include <string>
#include <vector>

#include "dos_command/command_line.h"
#include "interpreter/command_state.h"

using BuiltinFunction = int (*)(CommandState& state, const CommandName& command);

bool is_builtin_name(const std::string& name);
// The names of every built-in, in upper case.
std::vector<std::string> builtin_names();
// The built-in named `name`, or nullptr.
BuiltinFunction find_builtin(const std::string& name);
