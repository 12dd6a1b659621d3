#include "platform/host_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "platform/ascii_case.h"
#include "platform/handle_io.h"
#include "platform/split_text.h"

HostFileStatus host_file_status(const std::string& host_path, bool follow_links) {
  HostFileStatus status;
  struct stat info;
  int result = follow_links ? stat(host_path.c_str(), &info) : lstat(host_path.c_str(), &info);
  if (result != 0)
    return status;
  status.exists = true;
  status.is_directory = S_ISDIR(info.st_mode);
  status.is_regular = S_ISREG(info.st_mode);
  status.is_executable = status.is_regular && (info.st_mode & 0111) != 0;
  status.is_link = S_ISLNK(info.st_mode);
  status.size = static_cast<uint64_t>(info.st_size);
  return status;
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
  int handle = open(host_path.c_str(), O_RDONLY | O_CLOEXEC);
  if (handle < 0)
    return false;
  struct stat info;
  if (fstat(handle, &info) != 0 || S_ISDIR(info.st_mode)) {
    close(handle);
    return false;
  }
  bool complete = read_all(handle, bytes);
  close(handle);
  return complete;
}

std::string read_host_file_start(const std::string& host_path, size_t count) {
  std::string bytes;
  int handle = open(host_path.c_str(), O_RDONLY | O_CLOEXEC);
  if (handle < 0)
    return bytes;
  bytes.resize(count);
  size_t filled = 0;
  while (filled < count) {
    ssize_t got = read(handle, bytes.data() + filled, count - filled);
    if (got < 0 && errno == EINTR)
      continue;
    if (got <= 0)
      break;
    filled += static_cast<size_t>(got);
  }
  close(handle);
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

bool make_private_directory(const std::string& host_path) {
  return mkdir(host_path.c_str(), 0700) == 0;
}

bool create_symbolic_link(const std::string& target, const std::string& link_path) {
  return symlink(target.c_str(), link_path.c_str()) == 0;
}

bool write_host_file(const std::string& host_path, const std::string& bytes) {
  int handle = open_host_file(host_path, OpenMode::write);
  if (handle < 0)
    return false;
  bool written = write_all(handle, bytes);
  return close(handle) == 0 && written;
}

bool rename_host_path(const std::string& source, const std::string& target) {
  struct stat info;
  if (lstat(target.c_str(), &info) == 0)
    return false;
  return std::rename(source.c_str(), target.c_str()) == 0;
}

int open_host_file(const std::string& host_path, OpenMode mode) {
  int flags = O_CLOEXEC;
  if (mode == OpenMode::read)
    flags |= O_RDONLY;
  else if (mode == OpenMode::write)
    flags |= O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW;
  else
    flags |= O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW;
  int handle = open(host_path.c_str(), flags, 0666);
  if (handle < 0)
    return -1;
  struct stat info;
  if (fstat(handle, &info) != 0 || S_ISDIR(info.st_mode)) {
    close(handle);
    return -1;
  }
  return handle;
}

int create_temporary_handle() {
  const char* tmpdir = std::getenv("TMPDIR");
  std::string pattern =
      std::string(tmpdir && tmpdir[0] != '\0' ? tmpdir : "/tmp") + "/mvcommand-pipe-XXXXXX";
  int handle = mkostemp(pattern.data(), O_CLOEXEC);
  if (handle < 0)
    return -1;
  unlink(pattern.c_str());
  return handle;
}

void rewind_handle(int handle) {
  (void)lseek(handle, 0, SEEK_SET);
}

void close_handle(int handle) {
  if (handle >= 0)
    close(handle);
}
