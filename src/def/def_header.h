#pragma once
// The DEF file's header: key lines, then the extension lines that build the extension
// table, then the closing line, which is read and dropped.
#include <string>

#include "core/fatal_error.h"
#include "core/run_state.h"

// Deletes every space (code 32) from the text; tabs and other white space stay.
void remove_spaces(std::string& text);

// Reads the header through its closing line into the run's options and extension table;
// returns the number of entries declared. A file that ends before its closing line sets
// `error` to FatalError::def_format.
int parse_def_header(RunState& state, FatalError& error);
