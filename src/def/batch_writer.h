#pragma once
// The batch file writer: turns the chosen section's command block into batch lines.
#include <string>

#include "core/fatal_error.h"
#include "core/run_state.h"
#include "def/block_line.h"

// Writes the command block of the head now in `line` into the batch file, creating the
// file first (with "@echo off") when it is not open, then the lines that return to
// `saved_cwd`. `member_name` is what "$C" stands for. Reads the DEF file up to the line
// that ends the section. FatalError::temporary_file when the batch file cannot be created.
FatalError emit_section(RunState& state, const std::string& member_name);

// Writes "morvide /d " and the pattern.
void write_delete_command(RunState& state, const std::string& pattern);

// Writes a drive line (the path's drive, or empty) and a "cd" line with the path's
// directory, leading blanks and drive left out.
void write_chdir_commands(RunState& state, const std::string& path);
