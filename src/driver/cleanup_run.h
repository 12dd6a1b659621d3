#pragma once
// The clean-up run: removes the newest work directory and restores the starting drive and
// directory.
#include "core/fatal_error.h"
#include "core/run_state.h"

FatalError run_cleanup(RunState& state);

// Removes `work_dir` and returns to `saved_cwd`: the clean-up's work, also done when a
// generation run cannot go on.
void remove_work_and_return(RunState& state);
