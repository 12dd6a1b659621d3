#pragma once
// The members of an LZH archive, read from its headers at fixed byte positions.
#include "core/run_state.h"

// Walks the headers of the archive at `state.archive_path` (a DOS path) and replaces
// `state.members.names` with the member names in archive order, bytes as the archive
// holds them. Returns the member count. `*opened` tells whether the archive could be
// opened; one that cannot gives 0 members.
int read_lzh_members(RunState& state, bool* opened = nullptr);
