#pragma once
// For a chosen section that runs "$C": what the member is to the interpreter (an MS-DOS
// program, a host program, a batch file), from its name and its first bytes as the
// archive's own tool prints them (nothing is unpacked), and for an MS-DOS program whether a
// DOS machine is installed to run it.
#include <string>
#include <vector>

#include "core/run_state.h"

// The explanation's lines about it, or nothing when no batch line runs the member.
std::string member_program_text(const RunState& state, const std::string& member_name,
                                const std::vector<std::string>& batch_lines);
