#pragma once
// A file that a DOS path names, opened as a stdio stream.
#include <cstdio>
#include <string>

// The file opened with fopen's `mode`; nothing for an invalid drive, a file that cannot be
// opened, or a directory. A name NUL or CON is a file here, never the device: these
// streams carry data (archives, DEF files, listings, batch files).
std::FILE* open_file_stream(const std::string& dos_path, const char* mode);

// Why the file that a DOS path names cannot be opened for reading, in a few words ("No
// such file or directory", "Is a directory", "no such drive"); empty when it can.
std::string file_read_failure(const std::string& dos_path);

// A file that must be new, opened for writing as a stdio stream: created exclusively,
// never through a link, readable and writable by its owner alone. Nothing when the name
// is taken by an entry of any kind, so no one can make a writer write into a file that
// was planted beforehand.
std::FILE* create_new_file_stream(const std::string& dos_path);
