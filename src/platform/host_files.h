#pragma once
// Host files as the interpreter's built-ins and program lookup need them: on host paths
// (translate_path turns DOS paths into these).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct HostFileStatus {
  bool exists = false;
  bool is_directory = false;
  bool is_regular = false;    // a regular file (after following links, when asked to)
  bool is_executable = false; // a regular file with an execute permission bit
  bool is_link = false;       // a symbolic link itself (when links are not followed)
  uint64_t size = 0;
};

// The status of `host_path`, following a final link or not.
HostFileStatus host_file_status(const std::string& host_path, bool follow_links);

// True when a component of `host_path` below the directory `base` is a symbolic link (false
// when `host_path` does not lie below `base`).
bool holds_link_below(const std::string& base, const std::string& host_path);

// The name in `host_dir` that `name` stands for: `name` itself when it exists, else the
// first name in byte order that equals it ignoring ASCII case. Nothing when none does.
std::optional<std::string> find_name_ignoring_case(const std::string& host_dir,
                                                   const std::string& name);

// Reads a whole file. False when it cannot be opened or is a directory.
bool read_host_file(const std::string& host_path, std::string& bytes);

// The first `count` bytes of a file (fewer when it is shorter); empty when it cannot be read.
std::string read_host_file_start(const std::string& host_path, size_t count);

// The real path of an existing file or directory (links and "." / ".." resolved).
std::optional<std::string> real_host_path(const std::string& host_path);

// The names of `host_path` below the directory `base` (none when they are the same path);
// nothing when it does not lie within `base`. Both as written: no link is resolved.
std::optional<std::vector<std::string>> host_path_below(const std::string& base,
                                                        const std::string& host_path);

// A host path's directory and last name ("/a/b" gives "/a" and "b", "/a" gives "/" and "a").
struct HostName {
  std::string directory;
  std::string name;
};
HostName split_host_name(const std::string& host_path);

// Makes a directory that only this user can enter. False when it failed.
bool make_private_directory(const std::string& host_path);

// Makes a symbolic link at `link_path` that points to `target`. False when it failed.
bool create_symbolic_link(const std::string& target, const std::string& link_path);

// Writes a whole file (created or emptied); a symbolic link is never written through.
// False when it failed.
bool write_host_file(const std::string& host_path, const std::string& bytes);

// Renames a file or directory; an existing target is never replaced.
bool rename_host_path(const std::string& source, const std::string& target);

// Open files for redirection, as handles: -1 when the file cannot be opened. A file opened
// for writing is never reached through a final symbolic link.
enum class OpenMode { read, write, append };
int open_host_file(const std::string& host_path, OpenMode mode);
// A temporary file, read and write, already removed from its directory.
int create_temporary_handle();
void rewind_handle(int handle);
void close_handle(int handle);
