#pragma once
// Writes the chosen section into the batch file, line by line.
#include <string>

#include "core/fatal_error.h"
#include "core/run_state.h"
#include "def/block_line.h"

// Creates the batch file with "@echo off", then writes the command block that follows the
// head just read from the DEF file, then the lines that return to `saved_cwd`.
// `member_name` is what "$C" stands for. Reads the DEF file up to the line that ends the
// section. FatalError::temporary_file when the batch file cannot be created.
FatalError emit_section(RunState& state, const std::string& member_name);

// Writes "morvide /d " and the pattern.
void write_delete_command(BatchSink& sink, const std::string& pattern);

// Writes a drive line (the path's drive, or empty) and a "cd" line with the path's
// directory, leading blanks and drive left out. `value_quoted`: the path starts with the
// double quote MORVIDE put around a macro value, and the drive is read inside it.
void write_chdir_commands(BatchSink& sink, const std::string& path, bool value_quoted);
