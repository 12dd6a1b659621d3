#pragma once
// The DEF file, read forward once in pieces of at most 99 bytes.
#include <string>

#include "core/run_state.h"

// Opens the DEF file for reading only, past a UTF-8 byte order mark at its start.
bool open_def_file(DefReader& reader, const std::string& dos_path);

// Reads the next piece: a line of at most 99 bytes with its LF, or the first 99
// bytes of a longer line (the rest follows as pieces of their own), ended at its first
// zero byte as a text is. False at the end.
bool read_def_line(DefReader& reader, std::string& line);

// The physical line (from 1) where the last piece read started.
int def_line_number(const DefReader& reader);

// Closes the DEF file; nothing happens when it is not open.
void close_def_file(DefReader& reader);
