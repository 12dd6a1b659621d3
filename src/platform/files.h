#pragma once
// The MS-DOS file services on DOS paths: opening files, text and binary reading and
// writing, directories, file search and deletion. Files are held by FileHandle, so they
// close themselves.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/host_files.h"

// ---- Opening files. A name NUL or CON is a file here, never the device: these files
// carry data (archives, DEF files, listings, batch files).

// The file opened for reading, or created for writing (an existing one emptied). Not
// open for an invalid drive, a file that cannot be opened, or a directory.
FileHandle open_dos_file(const std::string& dos_path, OpenMode mode);

// Why the file that a DOS path names cannot be opened for reading, in a few words ("No
// such file or directory", "Is a directory", "no such drive"); empty when it can.
std::string file_read_failure(const std::string& dos_path);

// A file that must be new, opened for writing: created exclusively, never through a
// link, readable and writable by its owner alone. Not open when the name is taken by an
// entry of any kind, so no one can make a writer write into a file planted beforehand.
FileHandle create_new_dos_file(const std::string& dos_path);

// ---- Text files as MS-DOS reads and writes them: reads drop CR and end at Ctrl-Z;
// writes turn LF into CR LF.

struct TextReader {
  FileHandle file;
  std::vector<char> buffer; // bytes read ahead from the file
  size_t buffer_pos = 0;
  size_t buffer_used = 0;
  bool ended = false;  // a Ctrl-Z or the end of the file was met
  int line_number = 0; // physical line (from 1) where the last piece or line started
  int next_line = 1;   // physical line where the next read starts
};

// Opens an existing file for reading only.
bool open_text_reader(TextReader& reader, const std::string& dos_path);

// Reads the next piece: up to and including a LF, at most `max_length` characters. False
// at the end of the file (the text is then left unchanged).
bool read_text_piece(TextReader& reader, std::string& text, size_t max_length = 99);

// Reads the next whole line, its LF included when it has one. False at the end.
bool read_text_line(TextReader& reader, std::string& text);

// Goes back to the start of the file.
void rewind_text_reader(TextReader& reader);
void close_text_reader(TextReader& reader);

struct TextWriter {
  FileHandle file;
  bool failed = false; // a write failed
};

// Creates the file for writing (an existing file is emptied).
bool create_text_writer(TextWriter& writer, const std::string& dos_path);
// Creates a file that must be new (create_new_dos_file): false when the name is taken.
bool create_new_text_writer(TextWriter& writer, const std::string& dos_path);
// Writes the text, every LF as CR LF. False when the write failed.
bool write_text(TextWriter& writer, const std::string& text);
// Closes the file. False when a write or the close failed.
bool close_text_writer(TextWriter& writer);

// ---- Buffered binary reads with absolute seeks.

struct BinaryReader {
  FileHandle file;
  std::vector<unsigned char> buffer;
  uint64_t buffer_start = 0; // file offset of buffer[0]
  size_t buffer_used = 0;
  size_t buffer_pos = 0;
};

bool open_binary_reader(BinaryReader& reader, const std::string& dos_path);
// Fills the buffer from the file and returns its first byte, or -1 at the end of the file.
int refill_and_read_byte(BinaryReader& reader);
// The next byte, 0 to 255, or -1 at the end of the file. Inline: the member walk reads
// its headers a byte at a time.
inline int read_byte(BinaryReader& reader) {
  if (reader.buffer_pos < reader.buffer_used)
    return reader.buffer[reader.buffer_pos++];
  return refill_and_read_byte(reader);
}
void seek_binary_reader(BinaryReader& reader, uint64_t offset);
// Reads at most `max_length` bytes, ending right after a LF (which is kept) or at the end
// of the file, and appends them to `text`.
void read_binary_line(BinaryReader& reader, size_t max_length, std::string& text);
// Up to `count` bytes into `bytes`; how many were read (0 at the end of the file).
size_t read_binary_bytes(BinaryReader& reader, void* bytes, size_t count);
// Moves on by `count` bytes as reading them would (beyond the end, reads give -1).
void skip_binary_bytes(BinaryReader& reader, size_t count);
// The size of the open file (0 when it cannot be told).
uint64_t binary_file_size(const BinaryReader& reader);
// Exactly `count` bytes from `offset` into `bytes`, in one read; false when the file holds
// fewer. The next read_byte continues after them.
bool read_binary_range(BinaryReader& reader, uint64_t offset, size_t count, std::string& bytes);
void close_binary_reader(BinaryReader& reader);

// ---- Directories, file search and deletion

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

// Whether a regular file is read-only (it has no write permission bit); nothing for a
// link, a directory or a missing file.
std::optional<bool> file_is_read_only(const std::string& dos_path);

// Makes a regular file read-only (all write bits cleared) or writable by its owner again.
// A link is never followed. False when nothing changed.
bool set_read_only(const std::string& dos_path, bool read_only);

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

// The first name that the DOS pattern matches (wildcard_matches) into `found`. Hidden
// names (a leading '.') are never found; links count as files and are never followed.
bool find_first(FileSearch& search, const std::string& dos_pattern, int attributes,
                std::string& found);
bool find_next(FileSearch& search, std::string& found);

// The search of `name_pattern` (a name, wildcards allowed) in the found subdirectory `name`,
// which is opened through the searched directory, never through a link (then it finds
// nothing and its directory is not open).
FileSearch search_found_directory(const FileSearch& search, const std::string& name,
                                  const std::string& name_pattern, int attributes);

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

// True when the name part of a DOS pattern matches `name`: '*' and '?', ASCII case
// ignored, and a pattern ending in ".*" also matches a name without '.'.
bool wildcard_matches(const std::string& pattern, const std::string& name);
