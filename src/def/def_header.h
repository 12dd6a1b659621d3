#pragma once
// The DEF file's header: key lines, then the extension lines that build the extension
// table, then the closing line, which is read and dropped.
#include <string>

#include "core/fatal_error.h"
#include "core/run_state.h"

// Deletes every space (code 32) from the text; tabs and other white space stay.
void remove_spaces(std::string& text);

// Reads the header from the DEF file's first line through the closing line: sets
// `work_dir`, `archiver`, `silent_mode` and the extension table's capacity, entries and
// counts, and returns the number of entries declared. On a format error (the end of the
// file before a closing line) sets `error` to FatalError::def_format.
int parse_def_header(RunState& state, FatalError& error);
