#include "platform/host_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "platform/ascii_case.h"
#include "platform/interrupts.h"
#include "platform/tree_walk.h"

namespace {

bool write_descriptor(int descriptor, const std::string& bytes) {
  const char* data = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    ssize_t written = write(descriptor, data, left);
    if (written < 0) {
      // A write that Ctrl-C or a request to end interrupts gives up: a reader that takes
      // nothing (a pipe nobody reads, a terminal held with Ctrl-S) never holds the
      // interrupt up.
      if (errno == EINTR && caught_interrupt() == 0)
        continue;
      return false;
    }
    data += written;
    left -= static_cast<size_t>(written);
  }
  return true;
}

bool read_descriptor(int descriptor, std::string& bytes) {
  bytes.clear();
  std::string chunk(65536, '\0');
  while (true) {
    ssize_t got = read(descriptor, chunk.data(), chunk.size());
    if (got < 0 && errno == EINTR)
      continue;
    if (got <= 0)
      return got == 0;
    bytes.append(chunk.data(), static_cast<size_t>(got));
  }
}

int open_flags(OpenMode mode) {
  int flags = O_CLOEXEC;
  if (mode == OpenMode::read)
    return flags | O_RDONLY;
  if (mode == OpenMode::write)
    return flags | O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW;
  return flags | O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW;
}

// The handle when it holds no directory; a directory is never opened as a file.
FileHandle unless_directory(FileHandle file) {
  struct stat info;
  if (file.is_open() && (fstat(file.descriptor(), &info) != 0 || S_ISDIR(info.st_mode)))
    return FileHandle();
  return file;
}

constexpr int directory_flags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

} // namespace

std::vector<std::string> split_text(const std::string& text, char separator) {
  std::vector<std::string> pieces;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find(separator, start);
    if (end == std::string::npos)
      end = text.size();
    if (end > start)
      pieces.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return pieces;
}

FileHandle& FileHandle::operator=(FileHandle&& other) noexcept {
  if (this != &other) {
    close();
    descriptor_ = other.release();
  }
  return *this;
}

bool FileHandle::close() {
  if (descriptor_ < 0)
    return true;
  bool closed = ::close(descriptor_) == 0;
  descriptor_ = -1;
  return closed;
}

int FileHandle::release() {
  int descriptor = descriptor_;
  descriptor_ = -1;
  return descriptor;
}

bool write_all(const FileHandle& file, const std::string& bytes) {
  return file.is_open() && write_descriptor(file.descriptor(), bytes);
}

bool read_all(const FileHandle& file, std::string& bytes) {
  bytes.clear();
  return file.is_open() && read_descriptor(file.descriptor(), bytes);
}

bool write_all_to_stream(int stream, const std::string& bytes) {
  return write_descriptor(stream, bytes);
}

bool read_all_from_stream(int stream, std::string& bytes) {
  return read_descriptor(stream, bytes);
}

FileHandle open_host_file(const std::string& host_path, OpenMode mode) {
  return unless_directory(FileHandle(open(host_path.c_str(), open_flags(mode), 0666)));
}

FileHandle create_temporary_handle() {
  const char* tmpdir = std::getenv("TMPDIR");
  std::string pattern =
      std::string(tmpdir && tmpdir[0] != '\0' ? tmpdir : "/tmp") + "/mvcommand-pipe-XXXXXX";
  FileHandle file(mkostemp(pattern.data(), O_CLOEXEC));
  if (file.is_open())
    unlink(pattern.c_str());
  return file;
}

void rewind_handle(const FileHandle& file) {
  if (file.is_open())
    (void)lseek(file.descriptor(), 0, SEEK_SET);
}

uint64_t handle_size(const FileHandle& file) {
  struct stat info;
  if (!file.is_open() || fstat(file.descriptor(), &info) != 0 || info.st_size < 0)
    return 0;
  return static_cast<uint64_t>(info.st_size);
}

FileHandle open_host_directory(const std::string& host_path) {
  return FileHandle(open(host_path.c_str(), directory_flags));
}

FileHandle open_directory_entry(const FileHandle& directory, const std::string& name) {
  if (!directory.is_open())
    return FileHandle();
  return FileHandle(openat(directory.descriptor(), name.c_str(), directory_flags));
}

FileHandle open_file_entry(const FileHandle& directory, const std::string& name, OpenMode mode) {
  if (!directory.is_open())
    return FileHandle();
  int flags = open_flags(mode) | O_NOFOLLOW;
  return unless_directory(FileHandle(openat(directory.descriptor(), name.c_str(), flags, 0666)));
}

std::vector<std::string> directory_entry_names(const FileHandle& directory) {
  std::vector<std::string> names;
  // The listing reads through a copy of the descriptor, which closedir closes. The copy
  // shares the read position, which an earlier listing left at the end: rewound first.
  int listing = directory.is_open() ? dup(directory.descriptor()) : -1;
  if (listing < 0)
    return names;
  DIR* dir = fdopendir(listing);
  if (!dir) {
    ::close(listing);
    return names;
  }
  rewinddir(dir);
  while (dirent* entry = readdir(dir)) {
    std::string name = entry->d_name;
    if (name != "." && name != "..")
      names.push_back(name);
  }
  closedir(dir);
  return names;
}

EntryType directory_entry_type(const FileHandle& directory, const std::string& name) {
  struct stat info;
  if (!directory.is_open() ||
      fstatat(directory.descriptor(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
    return EntryType::none;
  if (S_ISDIR(info.st_mode))
    return EntryType::directory;
  if (S_ISREG(info.st_mode))
    return EntryType::file;
  return S_ISLNK(info.st_mode) ? EntryType::link : EntryType::other;
}

bool make_directory_entry(const FileHandle& directory, const std::string& name) {
  return directory.is_open() &&
         (mkdirat(directory.descriptor(), name.c_str(), 0777) == 0 || errno == EEXIST);
}

bool same_entry(const FileHandle& one, const FileHandle& other) {
  struct stat one_info;
  struct stat other_info;
  return one.is_open() && other.is_open() && fstat(one.descriptor(), &one_info) == 0 &&
         fstat(other.descriptor(), &other_info) == 0 && one_info.st_dev == other_info.st_dev &&
         one_info.st_ino == other_info.st_ino;
}

bool remove_file_entry(const FileHandle& directory, const std::string& name) {
  return directory.is_open() && unlinkat(directory.descriptor(), name.c_str(), 0) == 0;
}

bool remove_directory_entry(const FileHandle& directory, const std::string& name) {
  return directory.is_open() && unlinkat(directory.descriptor(), name.c_str(), AT_REMOVEDIR) == 0;
}

bool rename_entry(const FileHandle& directory, const std::string& name,
                  const FileHandle& target_directory, const std::string& target) {
  if (!directory.is_open() || !target_directory.is_open())
    return false;
  struct stat info;
  if (fstatat(target_directory.descriptor(), target.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0)
    return false;
  return renameat(directory.descriptor(), name.c_str(), target_directory.descriptor(),
                  target.c_str()) == 0;
}

void make_directory_writable(const FileHandle& directory) {
  struct stat info;
  if (directory.is_open() && fstat(directory.descriptor(), &info) == 0 &&
      (info.st_mode & S_IRWXU) != S_IRWXU)
    (void)fchmod(directory.descriptor(), info.st_mode | S_IRWXU);
}

namespace {

// The status that stat() or lstat() gave (`result`, `info`).
HostFileStatus status_of(int result, const struct stat& info) {
  HostFileStatus status;
  if (result != 0) {
    status.missing = errno == ENOENT;
    return status;
  }
  status.exists = true;
  status.owned_by_user = info.st_uid == geteuid();
  status.is_directory = S_ISDIR(info.st_mode);
  status.is_regular = S_ISREG(info.st_mode);
  status.is_executable = status.is_regular && (info.st_mode & 0111) != 0;
  status.is_link = S_ISLNK(info.st_mode);
  status.is_read_only = (info.st_mode & 0222) == 0;
  status.size = static_cast<uint64_t>(info.st_size);
  status.modified = static_cast<int64_t>(info.st_mtime);
  return status;
}

} // namespace

HostFileStatus host_file_status(const std::string& host_path, bool follow_links) {
  struct stat info;
  int result = follow_links ? stat(host_path.c_str(), &info) : lstat(host_path.c_str(), &info);
  return status_of(result, info);
}

HostFileStatus directory_entry_status(const FileHandle& directory, const std::string& name) {
  struct stat info;
  int result = directory.is_open()
                   ? fstatat(directory.descriptor(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW)
                   : -1;
  if (!directory.is_open())
    errno = EBADF;
  return status_of(result, info);
}

bool holds_link_below(const std::string& base, const std::string& host_path) {
  std::string prefix = base.empty() || base.back() != '/' ? base + "/" : base;
  std::string path = host_path.empty() || host_path.back() != '/' ? host_path + "/" : host_path;
  if (path.compare(0, prefix.size(), prefix) != 0)
    return false;
  for (size_t end = path.find('/', prefix.size()); end != std::string::npos;
       end = path.find('/', end + 1)) {
    struct stat info;
    if (lstat(path.substr(0, end).c_str(), &info) == 0 && S_ISLNK(info.st_mode))
      return true;
  }
  return false;
}

std::optional<std::string> find_name_ignoring_case(const std::string& host_dir,
                                                   const std::string& name) {
  if (name.empty())
    return std::nullopt;
  std::string written =
      host_dir.empty() || host_dir.back() == '/' ? host_dir + name : host_dir + "/" + name;
  struct stat info;
  if (lstat(written.c_str(), &info) == 0)
    return name;
  DIR* dir = opendir(host_dir.c_str());
  if (!dir)
    return std::nullopt;
  std::optional<std::string> best;
  while (dirent* entry = readdir(dir)) {
    std::string candidate = entry->d_name;
    if (candidate == "." || candidate == "..")
      continue;
    if (equals_ignoring_case(candidate, name) && (!best || candidate < *best))
      best = candidate;
  }
  closedir(dir);
  return best;
}

bool read_host_file(const std::string& host_path, std::string& bytes) {
  FileHandle file = unless_directory(FileHandle(open(host_path.c_str(), O_RDONLY | O_CLOEXEC)));
  return file.is_open() && read_all(file, bytes);
}

std::string read_host_file_start(const std::string& host_path, size_t count) {
  std::string bytes;
  FileHandle file(open(host_path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!file.is_open())
    return bytes;
  bytes.resize(count);
  size_t filled = 0;
  while (filled < count) {
    ssize_t got = read(file.descriptor(), bytes.data() + filled, count - filled);
    if (got < 0 && errno == EINTR)
      continue;
    if (got <= 0)
      break;
    filled += static_cast<size_t>(got);
  }
  bytes.resize(filled);
  return bytes;
}

std::optional<std::string> real_host_path(const std::string& host_path) {
  char* real = realpath(host_path.c_str(), nullptr);
  if (!real)
    return std::nullopt;
  std::string path = real;
  std::free(real);
  return path;
}

std::optional<std::vector<std::string>> host_path_below(const std::string& base,
                                                        const std::string& host_path) {
  if (base.empty() || base[0] != '/' || !host_path.starts_with(base))
    return std::nullopt;
  std::string rest = host_path.substr(base.size());
  if (!base.ends_with('/') && !rest.empty() && rest[0] != '/')
    return std::nullopt;
  return split_text(rest, '/');
}

HostName split_host_name(const std::string& host_path) {
  size_t slash = host_path.rfind('/');
  if (slash == std::string::npos)
    return {"", host_path};
  return {slash == 0 ? "/" : host_path.substr(0, slash), host_path.substr(slash + 1)};
}

std::string host_path_inside(const std::string& directory, const std::string& name) {
  if (directory.empty())
    return name;
  return directory.back() == '/' ? directory + name : directory + "/" + name;
}

bool make_private_directory(const std::string& host_path) {
  return mkdir(host_path.c_str(), 0700) == 0;
}

bool create_symbolic_link(const std::string& target, const std::string& link_path) {
  return symlink(target.c_str(), link_path.c_str()) == 0;
}

bool write_host_file(const std::string& host_path, const std::string& bytes) {
  FileHandle file = open_host_file(host_path, OpenMode::write);
  bool written = write_all(file, bytes);
  return file.close() && written;
}

bool rename_host_path(const std::string& source, const std::string& target) {
  struct stat info;
  if (lstat(target.c_str(), &info) == 0)
    return false;
  return std::rename(source.c_str(), target.c_str()) == 0;
}

std::string make_temporary_directory() {
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base && *base ? base : "/tmp") + "/morvide-XXXXXX";
  if (!mkdtemp(pattern.data()))
    return "";
  return pattern;
}

void remove_temporary_directory(const std::string& host_path) {
  if (empty_directory_tree(open_host_directory(host_path)))
    rmdir(host_path.c_str());
}
