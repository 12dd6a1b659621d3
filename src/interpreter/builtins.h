#pragma once
// The built-in commands, found by name with ASCII case ignored. Each returns 0 when it
// succeeded and 1 when it failed (after its message), and ERRORLEVEL stays as it was; those
// that MS-DOS ships as programs (ATTRIB, MOVE, XCOPY) return that program's exit code, which
// becomes ERRORLEVEL as a program's does.
#include <string>
#include <vector>

#include "dos_command/command_line.h"
#include "interpreter/command_state.h"

using BuiltinFunction = int (*)(CommandState& state, const CommandName& command);

struct Builtin {
  const char* name;
  BuiltinFunction function;
  bool sets_errorlevel = false; // a program in MS-DOS: its result is ERRORLEVEL
};

bool is_builtin_name(const std::string& name);
// The names of every built-in, in upper case.
std::vector<std::string> builtin_names();
// The built-in named `name`, or nullptr.
const Builtin* find_builtin(const std::string& name);
