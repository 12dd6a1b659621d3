#pragma once
// For a chosen section that names "$C" of an LZH archive: whether the batch file finds the
// member where its "lha e" line unpacks it. "lha e" drops the stored directories, so a
// member DATA\LIST.DAT lands as LIST.DAT and a line naming DATA\LIST.DAT finds nothing.
#include <string>

#include "core/run_state.h"

// What the batch lines came to, taken one at a time.
struct UnpackingWatch {
  size_t unpacking = 0; // the first line that unpacks without directories (from 1)
  size_t naming = 0;    // the first line after it that names the member
};

// Takes batch line `number` (from 1).
void watch_unpacking(const RunState& state, const std::string& member_name, const std::string& line,
                     size_t number, UnpackingWatch& watch);

// The explanation's line about it, or nothing when the member is found where it lands.
std::string member_unpacking_text(const RunState& state, const std::string& member_name,
                                  const UnpackingWatch& watch);
