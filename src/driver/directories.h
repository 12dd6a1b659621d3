#pragma once
// Drives, directories and files of a run: entering and leaving directories, removing a
// work directory, deleting the files that a pattern names. Nothing here reports a failure.
#include <string>

// Makes the drive and directory of `path` current: the drive through the interpreter (so
// the change holds as it would on MS-DOS), then the directory on the current drive.
void change_directory(const std::string& path);

// Enters the work directory's parent and removes the work directory with everything in
// it, links unlinked and never followed.
void remove_work_directory(const std::string& path);

// Deletes the ordinary files that `pattern` names, one level only: never a read-only or
// hidden file, a directory, or the target of a link; nothing through a link that lies in
// the cycle's work directory.
void delete_matching_files(const std::string& pattern);
