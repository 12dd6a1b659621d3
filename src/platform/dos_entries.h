#pragma once
// Directories and entries on DOS paths: making and removing directories (whole trees too),
// what a name holds, freeing a name, deleting files and their read-only mark.
#include <optional>
#include <string>

// What creating a directory did: made it, found the name taken (by an entry of any
// kind, also one made at the same moment by another process), or failed otherwise.
enum class Creation { created, name_taken, failed };

Creation make_directory(const std::string& dos_path);

// Why no entry can be created in the directory that a DOS path names, in a few words as
// file_read_failure gives them ("Permission denied", "Read-only file system", "No such
// file or directory"); empty when this process may create one.
std::string entry_creation_failure(const std::string& dos_directory);

// True when the DOS path names a directory (a link to one counts).
bool is_directory(const std::string& dos_path);

// What the DOS path names itself, a final link not followed.
enum class EntryKind { none, directory, other };
EntryKind entry_kind(const std::string& dos_path);
bool remove_directory(const std::string& dos_path);

// Frees a name: removes the entry itself when there is one (a link, never its target;
// a read-only file too), never a directory. True when the name is free afterwards; false
// when the entry stays (a directory, or another user's file in a shared directory).
bool free_name(const std::string& dos_path);

// Removes a directory and everything below it: files of every kind and subdirectories,
// links unlinked and never followed. Never leaves the tree. False when anything stays.
bool remove_directory_tree(const std::string& dos_path);

// Deletes a file. A file without any write permission bit is read-only and stays; a link
// is removed itself, never its target; a directory is never deleted.
bool delete_file(const std::string& dos_path);

// Whether a regular file is read-only (it has no write permission bit); nothing for a
// link, a directory or a missing file.
std::optional<bool> file_is_read_only(const std::string& dos_path);

// Makes a regular file read-only (all write bits cleared) or writable by its owner again.
// A link is never followed. False when nothing changed.
bool set_read_only(const std::string& dos_path, bool read_only);
