#pragma once
// The files a DOS pattern names, for the built-ins that act on files.
#include <string>
#include <vector>

#include "platform/file_search.h"

// The pattern that a path stands for: a directory (or a path ending in a separator, or a
// drive alone) means every name in it ("\*.*" added); anything else stays as written.
std::string pattern_for_path(const std::string& path);

// The names that `pattern` finds (file search with `attributes`), in order, for FOR, which
// hands them on in the text of a command: names that a command line would read as more
// than one name (reads_as_more_than_a_name) are left out.
std::vector<std::string> matching_names(const std::string& pattern, int attributes);

// The search for `pattern` with every name it found (`names`), its directory held open:
// DEL, COPY and REN act on each found entry in that directory. A name that holds '\' is
// one entry like any other, never read as a path.
FileSearch found_entries(const std::string& pattern, int attributes);

// A copy never gives its target a name that holds a separator taken from a found name
// (read as a path, such a name can lead anywhere). True, after a message naming the entry
// (`shown_entry`, the found entry as a DOS path), when `target_name` holds one.
bool refused_as_target_name(const std::string& target_name, const std::string& shown_entry);

// The full DOS name of a pattern's directory part (the current directory when empty) with a
// separator after it, ready for a found name: "C:\WORK\" ('/' after a host path).
std::string full_directory_prefix(const std::string& directory_part);

// True when the DOS path names an existing directory.
bool names_directory(const std::string& path);

// True when the DOS path names a symbolic link (the link itself, whatever it points to).
bool names_link(const std::string& path);

// The name that a target with wildcards gives `name` (REN *.TXT *.BAK, COPY A.TXT *.OLD):
// the part before the last '.' and the part after it are built apart; in each, '?' takes
// the character of `name` at its place, '*' the rest of that part of `name`, and any other
// character stands for itself. A trailing '.' is dropped. The result holds no wildcard.
std::string wildcard_target_name(const std::string& target, const std::string& name);
