#include "platform/extraction_target.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

constexpr mode_t file_mode = 0666;
constexpr mode_t read_only_mode = 0444;
constexpr mode_t directory_mode = 0777;

std::string error_text() {
  return std::strerror(errno);
}

void close_if_open(int& handle) {
  if (handle >= 0)
    close(handle);
  handle = -1;
}

// The directory `name` below `parent`, made when missing; never through a link.
int open_or_make_directory(int parent, const std::string& name, std::string& reason) {
  int directory = openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (directory < 0 && errno == ENOENT) {
    if (mkdirat(parent, name.c_str(), directory_mode) != 0 && errno != EEXIST) {
      reason = error_text();
      return -1;
    }
    directory = openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  }
  if (directory < 0)
    reason = errno == ELOOP || errno == ENOTDIR ? "its place is taken by a link or a file"
                                                : error_text();
  return directory;
}

// The directory that holds the last component, its parents made as needed.
int open_parent(const ExtractionTarget& target, const std::vector<std::string>& components,
                std::string& reason) {
  int directory = dup(target.directory);
  for (size_t i = 0; directory >= 0 && i + 1 < components.size(); ++i) {
    int below = open_or_make_directory(directory, components[i], reason);
    close(directory);
    directory = below;
  }
  return directory;
}

} // namespace

ExtractionTarget::~ExtractionTarget() {
  close_if_open(directory);
}

bool open_extraction_target(ExtractionTarget& target, const std::string& host_path,
                            std::string& reason) {
  close_if_open(target.directory);
  std::string path = host_path.empty() ? "." : host_path;
  // The destination is the user's own word: links on the way to it are followed.
  target.directory = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (target.directory < 0 && errno == ENOENT) {
    std::string made;
    for (size_t at = 0; at != std::string::npos;) {
      at = path.find('/', at + 1);
      made = path.substr(0, at);
      if (mkdir(made.c_str(), directory_mode) != 0 && errno != EEXIST)
        break;
    }
    target.directory = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  }
  if (target.directory < 0)
    reason = error_text();
  return target.directory >= 0;
}

bool make_member_directories(const ExtractionTarget& target,
                             const std::vector<std::string>& components, std::string& reason) {
  std::vector<std::string> with_last = components;
  with_last.push_back("");
  int directory = open_parent(target, with_last, reason);
  if (directory < 0)
    return false;
  close(directory);
  return true;
}

bool member_place_taken(const ExtractionTarget& target,
                        const std::vector<std::string>& components) {
  if (components.empty())
    return false;
  int directory = dup(target.directory);
  for (size_t i = 0; directory >= 0 && i + 1 < components.size(); ++i) {
    int below =
        openat(directory, components[i].c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    close(directory);
    directory = below;
  }
  if (directory < 0)
    return false;
  struct stat info;
  bool taken = fstatat(directory, components.back().c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0;
  close(directory);
  return taken;
}

MemberFile::~MemberFile() {
  if (file >= 0) {
    close(file);
    unlinkat(directory, name.c_str(), 0); // unfinished: nothing half-written stays
  }
  close_if_open(directory);
}

bool create_member_file(const ExtractionTarget& target, const std::vector<std::string>& components,
                        bool replace, MemberFile& file, std::string& reason) {
  if (components.empty()) {
    reason = "the name is empty";
    return false;
  }
  file.directory = open_parent(target, components, reason);
  if (file.directory < 0)
    return false;
  file.name = components.back();
  struct stat info;
  if (replace && fstatat(file.directory, file.name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0) {
    if (S_ISDIR(info.st_mode)) {
      reason = "a directory has its place";
      return false;
    }
    if (unlinkat(file.directory, file.name.c_str(), 0) != 0) {
      reason = error_text();
      return false;
    }
  }
  // O_EXCL with O_NOFOLLOW: a file is always made new, never opened through a link.
  file.file = openat(file.directory, file.name.c_str(),
                     O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, file_mode);
  if (file.file < 0) {
    reason = errno == EEXIST ? "it exists" : error_text();
    return false;
  }
  return true;
}

bool write_member_file(MemberFile& file, const char* bytes, size_t count) {
  while (count > 0) {
    ssize_t written = write(file.file, bytes, count);
    if (written < 0 && errno == EINTR)
      continue;
    if (written <= 0)
      return false;
    bytes += written;
    count -= static_cast<size_t>(written);
  }
  return true;
}

bool finish_member_file(MemberFile& file, bool read_only, long long modified) {
  if (modified >= 0) {
    struct timespec times[2] = {{0, UTIME_OMIT}, {static_cast<time_t>(modified), 0}};
    futimens(file.file, times);
  }
  if (read_only) {
    mode_t mask = umask(0);
    umask(mask);
    fchmod(file.file, read_only_mode & ~mask);
  }
  bool closed = close(file.file) == 0;
  file.file = -1;
  if (!closed)
    unlinkat(file.directory, file.name.c_str(), 0);
  return closed;
}
