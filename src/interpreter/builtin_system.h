#pragma once
// The system commands that batch files use and that change nothing a batch file relies on
// here: PATH, VER, BREAK, VERIFY, PROMPT, CTTY CON, VOL, LH/LOADHIGH and TRUENAME.
#include "dos_command/command_line.h"
#include "interpreter/command_state.h"

// PATH alone shows it ("No Path" when empty); "PATH ;" empties it; "PATH DIRS" sets it.
int run_path(CommandState& state, const CommandName& command);
// VER: the DOS version this interpreter stands in for.
int run_ver(CommandState& state, const CommandName& command);
// BREAK and VERIFY [ON|OFF]: show or remember the setting (nothing depends on it here).
int run_break(CommandState& state, const CommandName& command);
int run_verify(CommandState& state, const CommandName& command);
// PROMPT [TEXT]: sets PROMPT (removes it without text).
int run_prompt(CommandState& state, const CommandName& command);
// CTTY CON keeps the console; another device is refused.
int run_ctty(CommandState& state, const CommandName& command);
// VOL [X:]: the drive's volume line.
int run_vol(CommandState& state, const CommandName& command);
// LH/LOADHIGH [/L:...] PROGRAM ...: runs the program (there is no upper memory to load into).
int run_loadhigh(CommandState& state, const CommandName& command);
// TRUENAME [PATH]: the full DOS name of the path (the current directory without one).
int run_truename(CommandState& state, const CommandName& command);
