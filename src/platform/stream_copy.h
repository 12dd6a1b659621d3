#pragma once
// A standard stream's content written into a file, a block at a time.
#include <string>

// Writes what `stream` (0 for standard input) holds from its current position to its end
// into a new file at `host_path` (never through a link). False when a read or a write failed.
bool copy_stream_into_file(int stream, const std::string& host_path);
