#pragma once
// The clean-up run ("/r"), which a generated batch file starts as its last line: the
// cycle's work directory goes, and the run ends in the directory it started in.
#include "core/fatal_error.h"
#include "core/run_state.h"

FatalError run_cleanup(RunState& state);

// Removes `work_dir` and returns to `saved_cwd`: the clean-up's work, also done when a
// generation run cannot go on.
void remove_work_and_return(RunState& state);
