#pragma once
// Directories, file search and deletion, all on DOS paths.
#include <cstddef>
#include <string>
#include <vector>

constexpr int search_attribute_files = 0;        // regular files and links, not hidden
constexpr int search_attribute_directories = 16; // also directories

// What creating a directory did: made it, found the name taken (by an entry of any
// kind, also one made at the same moment by another process), or failed otherwise.
enum class Creation { created, name_taken, failed };

Creation make_directory(const std::string& dos_path);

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

// A search in progress. find_first takes the directory's matching names at once, so
// deleting a found file does not disturb the search.
struct FileSearch {
  std::vector<std::string> names;
  size_t next = 0;
};

// DOS wildcards '*' and '?', ASCII case ignored; "*.*" matches every name. Names that
// start with '.' are hidden and never found. Attribute 0 finds regular files and links
// (never followed); 16 also directories. The name found goes to `found`.
bool find_first(FileSearch& search, const std::string& dos_pattern, int attributes,
                std::string& found);
bool find_next(FileSearch& search, std::string& found);

// True when a DOS pattern's name matches `name` (the matching rule of find_first).
bool wildcard_matches(const std::string& pattern, const std::string& name);
