#pragma once
// The generation run: from the archive and the DEF file to a batch file in a new work
// directory, then on to the interpreter, which the run becomes.
#include <string>

#include "core/fatal_error.h"
#include "core/run_state.h"

// Writes the batch file's last line, which starts the clean-up run: "morvide /r " and the
// DEF argument.
void write_cleanup_line(BatchSink& sink, const std::string& def_argument);

// Why a generation run stops before it chooses a section.
enum class EarlyStop {
  none,
  names_taken,        // "$mvtmp1$" to "$mvtmp9$" all exist
  no_digit_left,      // no free work directory name has a batch file name that can be freed
  work_area_unusable, // the work area is no directory, or the private default is unsafe
};

// The first digit from `dir_index` on that the run can take as the work area stands: its
// work directory name free, and its batch file name no directory (which the run could not
// free). work_directory_names when there is none. Creates nothing.
int takeable_work_directory_index(const RunState& state);

// The checks a generation run makes before it creates its work directory; creates
// nothing, so a tool can tell what the run would do.
EarlyStop early_stop(const RunState& state);

// `def_argument` is the DEF file's path exactly as the command line gave it.
FatalError run_generation(RunState& state, const std::string& def_argument);
