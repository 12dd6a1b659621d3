#pragma once
// For a chosen section that runs "$C": what the member is to the interpreter (an MS-DOS
// program, a host program, a batch file), from its name and its first bytes as the
// archive's own tool prints them (nothing is unpacked), and for an MS-DOS program whether a
// DOS machine is installed to run it.
#include <string>

#include "core/run_state.h"

// True when the batch line's command is the member, by itself or at the end of a path.
bool line_runs_member(const std::string& line, const std::string& member_name);

// The explanation's lines about it, as batch line `running_line` (from 1) runs it; nothing
// for 0, where no batch line runs it.
std::string member_program_text(const RunState& state, const std::string& member_name,
                                size_t running_line);
