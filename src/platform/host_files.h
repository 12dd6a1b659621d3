#pragma once
// Host files on host paths (translate_path turns DOS paths into these): one handle type
// that owns an open file or directory and closes itself, the operations on an entry of an
// open directory, and whole-file and path services.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// ---- Handles

// An open file or directory. It closes itself when it goes out of scope; it can be moved
// but not copied, so every open file has exactly one owner.
class FileHandle {
public:
  FileHandle() = default;
  explicit FileHandle(int descriptor) : descriptor_(descriptor) {}
  FileHandle(FileHandle&& other) noexcept : descriptor_(other.release()) {}
  FileHandle& operator=(FileHandle&& other) noexcept;
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  ~FileHandle() { close(); }

  bool is_open() const { return descriptor_ >= 0; }
  // The host's descriptor, for the host DOS layer's own calls.
  int descriptor() const { return descriptor_; }
  // Closes now. False when the close failed (data written may not have reached the file).
  bool close();

private:
  int release();
  int descriptor_ = -1;
};

// Whole reads and writes, resumed when a signal interrupts them. write_all: false when a
// write failed. read_all reads to the end into `bytes` (replacing what it held); false
// when a read failed, `bytes` then holding what was read before.
bool write_all(const FileHandle& file, const std::string& bytes);
bool read_all(const FileHandle& file, std::string& bytes);
// The same on a standard stream (0 input, 1 output, 2 error), which no handle owns.
bool write_all_to_stream(int stream, const std::string& bytes);
bool read_all_from_stream(int stream, std::string& bytes);

// Files opened for reading, writing (created or emptied) or appending. A file opened for
// writing is never reached through a final symbolic link; a directory is never opened.
enum class OpenMode { read, write, append };
FileHandle open_host_file(const std::string& host_path, OpenMode mode);

// A temporary file, read and write, already removed from its directory.
FileHandle create_temporary_handle();
// Goes back to the start of the file.
void rewind_handle(const FileHandle& file);
// The size of the open file (0 when it cannot be told).
uint64_t handle_size(const FileHandle& file);

// ---- Entries of an open directory. A name is looked up in the directory the handle
// holds, never through a path again, so an entry found there is the entry acted on even
// when a link or a rename has changed the path meanwhile.

// Opens a directory itself, never through a final link. Not open when that fails.
FileHandle open_host_directory(const std::string& host_path);
// Opens the subdirectory `name` of `directory`, never through a link.
FileHandle open_directory_entry(const FileHandle& directory, const std::string& name);
// Opens the file `name` of `directory`, never through a link (see open_host_file).
FileHandle open_file_entry(const FileHandle& directory, const std::string& name, OpenMode mode);
// The names in the directory, "." and ".." left out, in the order the host lists them.
std::vector<std::string> directory_entry_names(const FileHandle& directory);

// What an entry of the directory is, a link not followed (none when it does not exist).
enum class EntryType { none, directory, file, link, other };
EntryType directory_entry_type(const FileHandle& directory, const std::string& name);

// Makes the subdirectory `name` of `directory` unless an entry of that name is there
// already. False when it could not be made.
bool make_directory_entry(const FileHandle& directory, const std::string& name);
// True when two open handles hold the same file or directory.
bool same_entry(const FileHandle& one, const FileHandle& other);
// Removes a file or a link (the link itself) from the directory; never a directory.
bool remove_file_entry(const FileHandle& directory, const std::string& name);
// Removes an empty subdirectory.
bool remove_directory_entry(const FileHandle& directory, const std::string& name);
// Moves an entry to `target` in `target_directory`; an existing target is never replaced.
bool rename_entry(const FileHandle& directory, const std::string& name,
                  const FileHandle& target_directory, const std::string& target);
// Gives the open directory itself read, write and search permission for its owner, so
// that what it holds can be removed (a read-only directory unpacked from an archive).
void make_directory_writable(const FileHandle& directory);

// ---- Paths and whole files

// The pieces of `text` between `separator` bytes, in order, empty pieces left out: a host
// path cut at '/', or a host list (PATH at ':', MORVIDE_DRIVES at ';').
std::vector<std::string> split_text(const std::string& text, char separator);

struct HostFileStatus {
  bool exists = false;
  bool is_directory = false;
  bool is_regular = false;    // a regular file (after following links, when asked to)
  bool is_executable = false; // a regular file with an execute permission bit
  bool is_link = false;       // a symbolic link itself (when links are not followed)
  bool owned_by_user = false; // its owner is this process's effective user
  bool missing = false;       // nothing by that name (rather than a path that cannot be read)
  bool is_read_only = false;  // no write permission bit
  uint64_t size = 0;
  int64_t modified = 0; // seconds since 1970
};

// The status of `host_path`, following a final link or not.
HostFileStatus host_file_status(const std::string& host_path, bool follow_links);
// The status of the entry `name` of the open directory, a link not followed.
HostFileStatus directory_entry_status(const FileHandle& directory, const std::string& name);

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

// The host path of `name` inside the host directory `directory` (just `name` when the
// directory is empty).
std::string host_path_inside(const std::string& directory, const std::string& name);

// Makes a directory that only this user can enter. False when it failed.
bool make_private_directory(const std::string& host_path);

// Makes a symbolic link at `link_path` that points to `target`. False when it failed.
bool create_symbolic_link(const std::string& target, const std::string& link_path);

// Writes a whole file (created or emptied); a symbolic link is never written through.
// False when it failed.
bool write_host_file(const std::string& host_path, const std::string& bytes);

// Renames a file or directory; an existing target is never replaced.
bool rename_host_path(const std::string& source, const std::string& target);

// A fresh private directory under $TMPDIR (else /tmp), mode 0700, for a tool's own
// temporary files; its host path, or empty when it cannot be made.
std::string make_temporary_directory();
// Removes the directory and everything in it.
void remove_temporary_directory(const std::string& host_path);
