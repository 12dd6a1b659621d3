#pragma once
// The flow of a batch: IF, GOTO, CALL, EXIT, REM.
#include "command/builtins.h"

// IF [NOT] ERRORLEVEL n COMMAND, IF [NOT] EXIST FILE COMMAND, IF [NOT] A==B COMMAND.
int run_if(CommandState& state, const CommandName& command);
// GOTO LABEL: the batch file goes on after the line ":LABEL" (ASCII case ignored).
int run_goto(CommandState& state, const CommandName& command);
// CALL COMMAND: runs the command; a batch file returns here when it ends.
int run_call(CommandState& state, const CommandName& command);
// EXIT: ends the interpreter with the current ERRORLEVEL.
int run_exit(CommandState& state, const CommandName& command);
int run_rem(CommandState& state, const CommandName& command);
