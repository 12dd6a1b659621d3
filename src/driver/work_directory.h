#pragma once
// The run's work directory in its work area: the checks made before it is created, which
// create nothing and say why a run cannot go on, and taking one.
#include <string>

#include "core/run_state.h"

// Why a generation run stops before it takes its work directory.
enum class EarlyStop {
  none,
  unwritable_path,    // the DEF argument or the starting directory holds a double quote
  names_taken,        // "$mvtmp1$" to "$mvtmp9$" all exist
  no_digit_left,      // no free work directory name has a batch file name that can be freed
  work_area_unusable, // missing, no directory, not this user's, or nothing can be made in it
};

// The first digit from `dir_index` on that the run can take as the work area stands: its
// work directory name free, and its batch file name no directory (which the run could not
// free). work_directory_names when there is none. Creates nothing.
int takeable_work_directory_index(const RunState& state);

// The checks made before anything is created; they create nothing. `cause` says why the
// run stops, in the words of the run's fatal error.
EarlyStop early_stop(const RunState& state, const std::string& def_argument, std::string& cause);

// Creates the private work area when the run uses it, then takes the first digit whose
// work directory this run creates itself. False, with `cause`, when it cannot.
bool take_work_directory(RunState& state, std::string& cause);
