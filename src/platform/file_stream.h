#pragma once
// A file that a DOS path names, opened as a stdio stream.
#include <cstdio>
#include <string>

// The file opened with fopen's `mode`; nothing for an invalid drive, a file that cannot be
// opened, or a directory.
std::FILE* open_file_stream(const std::string& dos_path, const char* mode);
