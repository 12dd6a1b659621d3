#pragma once
// The session: ECHO, SET, PAUSE, CLS.
#include "dos_command/command_line.h"
#include "interpreter/command_state.h"

// ECHO: shows "ECHO is on" or "off"; ECHO ON and ECHO OFF switch the showing of batch
// lines; "ECHO." an empty line; "ECHO text" the text up to the end of the line or the
// redirection, trailing blanks included.
int run_echo(CommandState& state, const CommandName& command);
// SET alone lists the DOS environment; SET NAME=value sets NAME (upper-cased) to the value,
// trailing blanks included; an empty value removes it (dos_environment.h says where the change
// reaches).
int run_set(CommandState& state, const CommandName& command);
// PAUSE: the prompt, then a wait for a key when standard input is a terminal.
int run_pause(CommandState& state, const CommandName& command);
// CLS: clears a terminal.
int run_cls(CommandState& state, const CommandName& command);
