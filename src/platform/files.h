#pragma once
// Opening files on DOS paths. A name NUL or CON is a file here, never the device: these
// files carry data (archives, DEF files, listings, batch files). Files are held by
// FileHandle, so they close themselves.
#include <string>

#include "platform/host_files.h"

// The file opened for reading, or created for writing (an existing one emptied). Not
// open for an invalid drive, a file that cannot be opened, or a directory.
FileHandle open_dos_file(const std::string& dos_path, OpenMode mode);

// Why the file that a DOS path names cannot be opened for reading by open_dos_file, in a
// few words ("No such file or directory", "Is a directory", "no such drive"); empty when it
// can. A last name CON or NUL is a file here too, never the device.
std::string file_read_failure(const std::string& dos_path);

// A file that must be new, opened for writing: created exclusively, never through a
// link, readable and writable by its owner alone. Not open when the name is taken by an
// entry of any kind, so no one can make a writer write into a file planted beforehand.
FileHandle create_new_dos_file(const std::string& dos_path);
