#pragma once
// The flow of a batch: IF, GOTO, CALL, EXIT, REM, FOR, SHIFT.
#include "dos_command/command_line.h"
#include "interpreter/command_state.h"

// IF [NOT] ERRORLEVEL n COMMAND (ERRORLEVEL at least n, both taken as a byte), IF [NOT]
// EXIST FILE COMMAND, IF [NOT] A==B COMMAND (A must not be empty).
int run_if(CommandState& state, const CommandName& command);
// GOTO LABEL: the batch file goes on after the line ":LABEL" (ASCII case ignored).
int run_goto(CommandState& state, const CommandName& command);
// CALL COMMAND: runs the command; a batch file returns here when it ends.
int run_call(CommandState& state, const CommandName& command);
// FOR %V IN (SET) DO COMMAND: the command once for each item of the set, "%V" in it
// replaced by the item; an item with '*' or '?' stands for the names of the files it
// finds, with the item's directory part in front. (In a batch file "%%V" is written.)
int run_for(CommandState& state, const CommandName& command);
// SHIFT: the batch file's parameters move down by one.
int run_shift(CommandState& state, const CommandName& command);
// EXIT: ends the interpreter with the current ERRORLEVEL.
int run_exit(CommandState& state, const CommandName& command);
int run_rem(CommandState& state, const CommandName& command);
