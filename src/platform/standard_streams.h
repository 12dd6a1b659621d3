#pragma once
// This process's standard streams: whether they are terminals, lines and keys read from
// standard input, and a stream moved onto another file for a while.
#include <string>

#include "platform/host_files.h"

bool standard_input_is_terminal();
bool standard_output_is_terminal();

// The next line of standard input without its line end (CR dropped). False at the end.
bool read_standard_input_line(std::string& line);

// Waits for one key on the terminal (no wait when standard input is not a terminal; an
// interrupt ends the wait).
void wait_for_key();

// Standard input (0), output (1) or error (2) moved onto another open file for a while.
struct StreamRedirection {
  int stream = -1;
  FileHandle saved; // the stream's original file; not open when the stream was closed
};

// Makes `stream` refer to the open file. False when it failed (nothing changed).
bool redirect_stream(StreamRedirection& redirection, int stream, const FileHandle& file);
// Moves standard error onto the null device: what is written there goes nowhere. False
// when it failed (nothing changed).
bool silence_standard_error(StreamRedirection& redirection);
// Gives the stream its original file back.
void restore_stream(StreamRedirection& redirection);
