#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <limits>

#include "platform/ascii_case.h"
#include "platform/dos_path.h"

namespace {

constexpr char ctrl_z = 0x1A;
constexpr size_t buffer_size = 64 * 1024;
constexpr size_t first_read_size = 4 * 1024;

// Reads what the file gives, up to `count` bytes at `offset`; 0 at the end or on a
// failure, as a buffered read would end there.
size_t read_at(const FileHandle& file, void* into, size_t count, uint64_t offset) {
  if (!file.is_open() || offset > static_cast<uint64_t>(std::numeric_limits<off_t>::max()))
    return 0;
  for (;;) {
    ssize_t got = pread(file.descriptor(), into, count, static_cast<off_t>(offset));
    if (got < 0 && errno == EINTR)
      continue;
    return got < 0 ? 0 : static_cast<size_t>(got);
  }
}

// Reads what the file gives next, up to `count` bytes; 0 at the end or on a failure.
size_t read_next(const FileHandle& file, void* into, size_t count) {
  for (;;) {
    ssize_t got = read(file.descriptor(), into, count);
    if (got < 0 && errno == EINTR)
      continue;
    return got < 0 ? 0 : static_cast<size_t>(got);
  }
}

// Reads at `offset`, filling `count` bytes unless the file ends first.
size_t read_fully_at(const FileHandle& file, char* into, size_t count, uint64_t offset) {
  size_t filled = 0;
  while (filled < count) {
    size_t got = read_at(file, into + filled, count - filled, offset + filled);
    if (got == 0)
      break;
    filled += got;
  }
  return filled;
}

// '*' any run of bytes, '?' one byte, ASCII case ignored.
bool glob_matches(const std::string& pattern, const std::string& name) {
  size_t p = 0;
  size_t n = 0;
  size_t star = std::string::npos;
  size_t star_name = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      star_name = n;
    } else if (p < pattern.size() &&
               (pattern[p] == '?' || ascii_upper(pattern[p]) == ascii_upper(name[n]))) {
      ++p;
      ++n;
    } else if (star != std::string::npos) {
      p = star + 1;
      n = ++star_name;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*')
    ++p;
  return p == pattern.size();
}

// A host path that names a file or directory the layer may change (not a device).
bool changeable_path(const std::string& dos_path, std::string& host_path) {
  HostPath host = translate_path(dos_path);
  if (!host.valid || host.device != DosDevice::none)
    return false;
  host_path = host.path;
  return true;
}

} // namespace

bool is_directory(const std::string& dos_path) {
  HostPath host = translate_path(dos_path);
  struct stat info;
  return host.valid && host.device == DosDevice::none && stat(host.path.c_str(), &info) == 0 &&
         S_ISDIR(info.st_mode);
}

EntryKind entry_kind(const std::string& dos_path) {
  HostPath host = translate_path(dos_path);
  struct stat info;
  if (!host.valid || lstat(host.path.c_str(), &info) != 0)
    return EntryKind::none;
  return S_ISDIR(info.st_mode) ? EntryKind::directory : EntryKind::other;
}

namespace {

// Empties the open directory and everything below it. Subdirectories are opened through
// their parent's handle, never through a link, so a link or a rename cannot lead out.
bool empty_directory(const FileHandle& directory) {
  make_directory_writable(directory);
  bool all_removed = true;
  for (const std::string& name : directory_entry_names(directory)) {
    EntryType type = directory_entry_type(directory, name);
    if (type == EntryType::none) {
      all_removed = false;
      continue;
    }
    if (type != EntryType::directory) {
      all_removed = remove_file_entry(directory, name) && all_removed;
      continue;
    }
    FileHandle child = open_directory_entry(directory, name);
    bool emptied = child.is_open() && empty_directory(child);
    child.close();
    all_removed = emptied && remove_directory_entry(directory, name) && all_removed;
  }
  return all_removed;
}

} // namespace

Creation make_directory(const std::string& dos_path) {
  std::string host_path;
  if (!changeable_path(dos_path, host_path))
    return Creation::failed;
  if (mkdir(host_path.c_str(), 0777) == 0)
    return Creation::created;
  return errno == EEXIST ? Creation::name_taken : Creation::failed;
}

bool remove_directory(const std::string& dos_path) {
  std::string host_path;
  return changeable_path(dos_path, host_path) && rmdir(host_path.c_str()) == 0;
}

bool remove_directory_tree(const std::string& dos_path) {
  std::string host_path;
  if (!changeable_path(dos_path, host_path))
    return false;
  FileHandle directory = open_host_directory(host_path);
  if (!directory.is_open())
    return false;
  bool emptied = empty_directory(directory);
  directory.close();
  return emptied && rmdir(host_path.c_str()) == 0;
}

bool free_name(const std::string& dos_path) {
  std::string host_path;
  if (!changeable_path(dos_path, host_path))
    return false;
  struct stat info;
  if (lstat(host_path.c_str(), &info) != 0)
    return errno == ENOENT;
  return !S_ISDIR(info.st_mode) && unlink(host_path.c_str()) == 0;
}

bool delete_file(const std::string& dos_path) {
  std::string host_path;
  if (!changeable_path(dos_path, host_path))
    return false;
  struct stat info;
  if (lstat(host_path.c_str(), &info) != 0 || S_ISDIR(info.st_mode))
    return false;
  if (S_ISREG(info.st_mode) && (info.st_mode & 0222) == 0)
    return false;
  return unlink(host_path.c_str()) == 0;
}

namespace {

// Whether the regular file `path` names below the directory `directory` (AT_FDCWD: a
// path of its own) is read-only; a link is not followed.
std::optional<bool> read_only_at(int directory, const std::string& path) {
  struct stat info;
  if (fstatat(directory, path.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode))
    return std::nullopt;
  return (info.st_mode & 0222) == 0;
}

bool set_read_only_at(int directory, const std::string& path, bool read_only) {
  int file = openat(directory, path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (file < 0)
    return false;
  struct stat info;
  bool changed = fstat(file, &info) == 0 && S_ISREG(info.st_mode) &&
                 fchmod(file, read_only ? info.st_mode & ~static_cast<mode_t>(0222)
                                        : info.st_mode | S_IWUSR) == 0;
  close(file);
  return changed;
}

} // namespace

std::optional<bool> file_is_read_only(const std::string& dos_path) {
  std::string host_path;
  if (!changeable_path(dos_path, host_path))
    return std::nullopt;
  return read_only_at(AT_FDCWD, host_path);
}

bool set_read_only(const std::string& dos_path, bool read_only) {
  std::string host_path;
  return changeable_path(dos_path, host_path) && set_read_only_at(AT_FDCWD, host_path, read_only);
}

std::optional<bool> found_file_is_read_only(const FileSearch& search, const std::string& name) {
  if (!search.directory.is_open())
    return std::nullopt;
  return read_only_at(search.directory.descriptor(), name);
}

bool set_found_read_only(const FileSearch& search, const std::string& name, bool read_only) {
  return search.directory.is_open() &&
         set_read_only_at(search.directory.descriptor(), name, read_only);
}

bool wildcard_matches(const std::string& pattern, const std::string& name) {
  if (glob_matches(pattern, name))
    return true;
  // "X*.*" also matches a name without an extension, as "X*" does.
  if (pattern.size() >= 2 && pattern.compare(pattern.size() - 2, 2, ".*") == 0 &&
      name.find('.') == std::string::npos)
    return glob_matches(pattern.substr(0, pattern.size() - 2), name);
  return false;
}

namespace {

// A directory opened as its host path names it, links on the way and at its end followed:
// a work area that the user reached through a link of their own (links below a cycle's work
// directory are refused before).
FileHandle open_named_directory(const std::string& host_path) {
  return FileHandle(open(host_path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

// Takes the names of the search's open directory that `name_pattern` and `attributes`
// find, in byte order.
void take_found_names(FileSearch& search, const std::string& name_pattern, int attributes) {
  for (const std::string& name : directory_entry_names(search.directory)) {
    if (name.empty() || name[0] == '.' || !wildcard_matches(name_pattern, name))
      continue;
    EntryType type = directory_entry_type(search.directory, name);
    bool is_file = type == EntryType::file || type == EntryType::link;
    bool is_listed_directory =
        type == EntryType::directory && (attributes & search_attribute_directories);
    if (is_file || is_listed_directory)
      search.names.push_back(name);
  }
  std::sort(search.names.begin(), search.names.end());
}

} // namespace

bool find_first(FileSearch& search, const std::string& dos_pattern, int attributes,
                std::string& found) {
  search = FileSearch();
  size_t separator = last_separator_index(dos_pattern);
  size_t name_start = separator == std::string::npos ? 0 : separator + 1;
  if (name_start == 0 && dos_pattern.size() >= 2 && dos_pattern[1] == ':' &&
      drive_of_letter(dos_pattern[0]) >= 0)
    name_start = 2;
  HostPath host = translate_path(dos_pattern.substr(0, name_start));
  if (!host.valid || host.device != DosDevice::none)
    return false;
  search.directory = open_named_directory(host.path);
  take_found_names(search, dos_pattern.substr(name_start), attributes);
  return find_next(search, found);
}

FileSearch search_found_directory(const FileSearch& search, const std::string& name,
                                  const std::string& name_pattern, int attributes) {
  FileSearch below;
  below.directory = open_directory_entry(search.directory, name);
  take_found_names(below, name_pattern, attributes);
  return below;
}

FileHandle open_dos_directory(const std::string& dos_path) {
  HostPath host = translate_path(dos_path);
  if (!host.valid || host.device != DosDevice::none)
    return FileHandle();
  return open_named_directory(host.path);
}

bool delete_found_file(const FileSearch& search, const std::string& name) {
  struct stat info;
  if (!search.directory.is_open() ||
      fstatat(search.directory.descriptor(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 ||
      S_ISDIR(info.st_mode))
    return false;
  if (S_ISREG(info.st_mode) && (info.st_mode & 0222) == 0)
    return false;
  return remove_file_entry(search.directory, name);
}

FileHandle open_found_file(const FileSearch& search, const std::string& name) {
  return open_file_entry(search.directory, name, OpenMode::read);
}

bool rename_found_entry(const FileSearch& search, const std::string& name,
                        const std::string& new_name) {
  return rename_entry(search.directory, name, search.directory, new_name);
}

bool move_found_entry(const FileSearch& search, const std::string& name,
                      const std::string& target) {
  HostName parts = split_host_name(target);
  FileHandle target_directory = open_named_directory(parts.directory);
  return rename_entry(search.directory, name, target_directory, parts.name);
}

bool find_next(FileSearch& search, std::string& found) {
  if (search.next >= search.names.size())
    return false;
  found = search.names[search.next++];
  return true;
}

FileHandle open_dos_file(const std::string& dos_path, OpenMode mode) {
  HostPath host = translate_file_path(dos_path);
  if (!host.valid)
    return FileHandle();
  int flags = O_CLOEXEC;
  if (mode == OpenMode::read)
    flags |= O_RDONLY;
  else
    flags |= O_WRONLY | O_CREAT | (mode == OpenMode::write ? O_TRUNC : O_APPEND);
  FileHandle file(open(host.path.c_str(), flags, 0666));
  struct stat info;
  if (file.is_open() && (fstat(file.descriptor(), &info) != 0 || S_ISDIR(info.st_mode)))
    return FileHandle();
  return file;
}

std::string file_read_failure(const std::string& dos_path) {
  HostPath host = translate_path(dos_path);
  if (!host.valid)
    return "no such drive";
  FileHandle file(open(host.path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!file.is_open())
    return std::strerror(errno);
  struct stat info;
  bool directory = fstat(file.descriptor(), &info) == 0 && S_ISDIR(info.st_mode);
  return directory ? std::strerror(EISDIR) : "";
}

FileHandle create_new_dos_file(const std::string& dos_path) {
  HostPath host = translate_file_path(dos_path);
  if (!host.valid)
    return FileHandle();
  return FileHandle(
      open(host.path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
}

bool open_text_reader(TextReader& reader, const std::string& dos_path) {
  reader = TextReader();
  reader.file = open_dos_file(dos_path, OpenMode::read);
  return reader.file.is_open();
}

namespace {

// Fills the reader's buffer when it is used up. False at the end of the file.
bool fill_text_buffer(TextReader& reader) {
  if (reader.buffer_pos < reader.buffer_used)
    return true;
  reader.buffer.resize(buffer_size);
  reader.buffer_used = read_next(reader.file, reader.buffer.data(), buffer_size);
  reader.buffer_pos = 0;
  if (reader.buffer_used == 0)
    reader.ended = true;
  return reader.buffer_used > 0;
}

} // namespace

bool read_text_piece(TextReader& reader, std::string& text, size_t max_length) {
  if (!reader.file.is_open() || reader.ended || max_length == 0 || !fill_text_buffer(reader))
    return false;
  // The text is reused as the piece's buffer, so a line costs no allocation of its own. A
  // piece of CR bytes alone, or one ended at once by Ctrl-Z, is no piece: `saved` keeps the
  // text as it was for that case.
  std::string saved;
  const char first = reader.buffer[reader.buffer_pos];
  if (first == '\r' || first == ctrl_z)
    saved = text;
  text.clear();
  bool line_ended = false;
  while (text.size() < max_length && !line_ended && fill_text_buffer(reader)) {
    // Copy the run of ordinary bytes at once, up to the next byte that matters.
    size_t start = reader.buffer_pos;
    const size_t limit = start + std::min(reader.buffer_used - start, max_length - text.size());
    size_t end = limit;
    for (char special : {'\n', '\r', ctrl_z}) {
      const void* found = std::memchr(reader.buffer.data() + start, special, end - start);
      if (found)
        end = static_cast<size_t>(static_cast<const char*>(found) - reader.buffer.data());
    }
    text.append(reader.buffer.data() + start, end - start);
    reader.buffer_pos = end;
    if (end == limit)
      continue;
    char byte = reader.buffer[reader.buffer_pos++];
    if (byte == ctrl_z) {
      reader.ended = true;
      break;
    }
    if (byte == '\n') {
      text += '\n';
      line_ended = true;
    }
  }
  if (text.empty()) {
    text = std::move(saved);
    return false;
  }
  reader.line_number = reader.next_line;
  if (line_ended)
    ++reader.next_line;
  return true;
}

bool read_text_line(TextReader& reader, std::string& text) {
  return read_text_piece(reader, text, SIZE_MAX);
}

void rewind_text_reader(TextReader& reader) {
  if (!reader.file.is_open())
    return;
  rewind_handle(reader.file);
  reader.buffer_pos = 0;
  reader.buffer_used = 0;
  reader.ended = false;
  reader.line_number = 0;
  reader.next_line = 1;
}

void close_text_reader(TextReader& reader) {
  reader = TextReader();
}

bool create_text_writer(TextWriter& writer, const std::string& dos_path) {
  writer = TextWriter();
  writer.file = open_dos_file(dos_path, OpenMode::write);
  return writer.file.is_open();
}

bool create_new_text_writer(TextWriter& writer, const std::string& dos_path) {
  writer = TextWriter();
  writer.file = create_new_dos_file(dos_path);
  return writer.file.is_open();
}

bool write_text(TextWriter& writer, const std::string& text) {
  if (!writer.file.is_open())
    return false;
  std::string bytes;
  bytes.reserve(text.size());
  for (char c : text) {
    if (c == '\n')
      bytes += '\r';
    bytes += c;
  }
  bool written = write_all(writer.file, bytes);
  writer.failed = writer.failed || !written;
  return written;
}

bool close_text_writer(TextWriter& writer) {
  if (!writer.file.is_open())
    return false;
  bool written = writer.file.close() && !writer.failed;
  writer = TextWriter();
  return written;
}

bool open_binary_reader(BinaryReader& reader, const std::string& dos_path) {
  reader = BinaryReader();
  reader.file = open_dos_file(dos_path, OpenMode::read);
  if (!reader.file.is_open())
    return false;
  reader.buffer.resize(buffer_size);
  return true;
}

int refill_and_read_byte(BinaryReader& reader) {
  if (!reader.file.is_open())
    return -1;
  if (reader.buffer_pos >= reader.buffer_used) {
    // Right after opening or a seek, one small block: the member walk seeks over each
    // member's data and reads only its header, so a full buffer there would read most of
    // an archive of large members. Reads that go on sequentially fill the whole buffer.
    const size_t wanted = reader.buffer_used == 0 ? first_read_size : reader.buffer.size();
    reader.buffer_start += reader.buffer_used;
    reader.buffer_used = read_at(reader.file, reader.buffer.data(), wanted, reader.buffer_start);
    reader.buffer_pos = 0;
    if (reader.buffer_used == 0)
      return -1;
  }
  return reader.buffer[reader.buffer_pos++];
}

void read_binary_line(BinaryReader& reader, size_t max_length, std::string& text) {
  while (max_length > 0) {
    if (reader.buffer_pos >= reader.buffer_used) {
      int byte = refill_and_read_byte(reader);
      if (byte < 0)
        return;
      --reader.buffer_pos; // taken again below, with the bytes after it
    }
    const unsigned char* start = reader.buffer.data() + reader.buffer_pos;
    size_t count = std::min(max_length, reader.buffer_used - reader.buffer_pos);
    const void* line_feed = std::memchr(start, '\n', count);
    if (line_feed)
      count = static_cast<size_t>(static_cast<const unsigned char*>(line_feed) - start) + 1;
    text.append(reinterpret_cast<const char*>(start), count);
    reader.buffer_pos += count;
    max_length -= count;
    if (line_feed)
      return;
  }
}

size_t read_binary_bytes(BinaryReader& reader, void* bytes, size_t count) {
  unsigned char* out = static_cast<unsigned char*>(bytes);
  size_t done = 0;
  while (done < count) {
    if (reader.buffer_pos >= reader.buffer_used) {
      int byte = refill_and_read_byte(reader);
      if (byte < 0)
        break;
      --reader.buffer_pos;
    }
    size_t piece = std::min(count - done, reader.buffer_used - reader.buffer_pos);
    std::memcpy(out + done, reader.buffer.data() + reader.buffer_pos, piece);
    reader.buffer_pos += piece;
    done += piece;
  }
  return done;
}

void skip_binary_bytes(BinaryReader& reader, size_t count) {
  if (reader.buffer_used - reader.buffer_pos >= count)
    reader.buffer_pos += count;
  else
    seek_binary_reader(reader, reader.buffer_start + reader.buffer_pos + count);
}

void seek_binary_reader(BinaryReader& reader, uint64_t offset) {
  if (!reader.file.is_open())
    return;
  if (offset >= reader.buffer_start && offset - reader.buffer_start < reader.buffer_used) {
    reader.buffer_pos = static_cast<size_t>(offset - reader.buffer_start);
    return;
  }
  // Reads go on from the offset; one beyond what the host can seek to gives -1.
  reader.buffer_start = offset;
  reader.buffer_used = 0;
  reader.buffer_pos = 0;
}

uint64_t binary_file_size(const BinaryReader& reader) {
  return handle_size(reader.file);
}

bool read_binary_range(BinaryReader& reader, uint64_t offset, size_t count, std::string& bytes) {
  bytes.clear();
  if (!reader.file.is_open() || offset > static_cast<uint64_t>(std::numeric_limits<off_t>::max()))
    return false;
  reader.buffer_start = offset + count;
  reader.buffer_used = 0;
  reader.buffer_pos = 0;
  bytes.resize(count);
  size_t got = read_fully_at(reader.file, bytes.data(), count, offset);
  bytes.resize(got);
  return got == count;
}

void close_binary_reader(BinaryReader& reader) {
  reader = BinaryReader();
}
