#pragma once
// For a chosen section that names "$C" of an LZH archive: whether the batch file finds the
// member where its "lha e" line unpacks it. "lha e" drops the stored directories, so a
// member DATA\LIST.DAT lands as LIST.DAT and a line naming DATA\LIST.DAT finds nothing.
#include <string>
#include <vector>

#include "core/run_state.h"

// The explanation's line about it, or nothing when the member is found where it lands.
std::string member_unpacking_text(const RunState& state, const std::string& member_name,
                                  const std::vector<std::string>& batch_lines);
