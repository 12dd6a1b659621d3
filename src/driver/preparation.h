#pragma once
// What both the generation and the clean-up run do first: open the DEF file, read its
// header, fill in the settings from the environment and name the run's files.
#include <string>
#include <vector>

#include "core/fatal_error.h"
#include "core/run_state.h"

// `arguments` holds the program's path, the archive path and the DEF argument.
FatalError prepare_run(RunState& state, const std::vector<std::string>& arguments);

// Sets `archive_path` to the archive argument lower-cased, and `archive_kinds` from it.
void take_archive_path(RunState& state, const std::string& archive);

// Completes the settings from the environment where the header left them empty:
// `work_dir` from TMP, `archiver` from LZHARC or ZIPARC or the defaults, and silent mode
// when ZIPARC is "on".
void complete_settings(RunState& state);

// The number of work-directory names: "$mvtmp1$" to "$mvtmp9$".
constexpr int work_directory_names = 9;

// The work directory of the work area `tmp_base` after `index` taken names: a separator
// added, then "$mvtmp1$" with its digit '1' + `index` ('0' for -1, ':' for 9).
std::string work_directory_name(const std::string& tmp_base, int index);

// Names the run's work directory, batch file and (for ZIP archives) listing file after
// `index` taken names.
void use_work_directory_index(RunState& state, int index);

// Sets `saved_cwd` to the current drive and directory: "C:\" or "C:\WORK\SUB".
void save_current_directory(RunState& state);

// The directory part of COMSPEC, its last separator kept; all of it without one.
std::string interpreter_directory();
