#pragma once
// Drives and directories: a change of drive ("C:"), CD/CHDIR, MD/MKDIR, RD/RMDIR.
#include <string>

#include "dos_command/command_line.h"
#include "interpreter/command_state.h"

// Makes `drive` current; "Invalid drive specification" for an invalid one.
int run_drive_change(CommandState& state, int drive);

int run_chdir(CommandState& state, const CommandName& command);
// MD and RD make and remove nothing through a link.
int run_mkdir(CommandState& state, const CommandName& command);
int run_rmdir(CommandState& state, const CommandName& command);
