#pragma once
// Temporary files of a tool's own: in a fresh private directory under $TMPDIR (else /tmp),
// which goes with everything in it when the tool is done.
#include <string>

// Makes the directory (mode 0700) and returns its host path; empty when it cannot be made.
std::string make_temporary_directory();

// Removes the directory and everything in it.
void remove_temporary_directory(const std::string& host_path);
