#pragma once
// File search on DOS paths: the names a DOS pattern finds in a directory, and what is done
// to a found entry through the directory searched.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/host_files.h"

constexpr int search_attribute_files = 0;        // regular files and links, not hidden
constexpr int search_attribute_directories = 16; // also directories

// A search in progress. find_first takes the directory's matching names at once, so
// deleting a found file does not disturb the search. The directory searched stays open:
// what is done to a found name is done to that entry of that directory, never to the name
// joined back into a path and resolved again (a name found on the host may hold '\' or
// "..", which a DOS path would take as separators and a parent).
struct FileSearch {
  FileHandle directory;
  std::vector<std::string> names;
  size_t next = 0;
};

// The first name that the DOS pattern matches (wildcard_matches, dos_wildcards.h) into `found`.
// Hidden names (a leading '.') are never found; links count as files and are never followed.
bool find_first(FileSearch& search, const std::string& dos_pattern, int attributes,
                std::string& found);
bool find_next(FileSearch& search, std::string& found);

// The directory a DOS path names, opened as the path names it (as find_first opens the
// directory it searches). Not open when it is none.
FileHandle open_dos_directory(const std::string& dos_path);

// Deletes the found entry `name` by the rules of delete_file, in the searched directory.
bool delete_found_file(const FileSearch& search, const std::string& name);
// Opens the found file `name` for reading, never through a link.
FileHandle open_found_file(const FileSearch& search, const std::string& name);
// Renames the found entry `name` to `new_name` in the same directory; an existing entry of
// that name is never replaced.
bool rename_found_entry(const FileSearch& search, const std::string& name,
                        const std::string& new_name);
// file_is_read_only and set_read_only for the found entry `name`.
std::optional<bool> found_file_is_read_only(const FileSearch& search, const std::string& name);
bool set_found_read_only(const FileSearch& search, const std::string& name, bool read_only);
// Moves the found entry `name` to the host path `target` (its directory as the path names
// it); an existing entry there is never replaced.
bool move_found_entry(const FileSearch& search, const std::string& name, const std::string& target);
