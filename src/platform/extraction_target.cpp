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

// The directory `name` below `parent`, made when missing; never through a link.
FileHandle open_or_make_directory(const FileHandle& parent, const std::string& name,
                                  std::string& reason) {
  FileHandle directory = open_directory_entry(parent, name);
  if (!directory.is_open() && errno == ENOENT) {
    if (!make_directory_entry(parent, name)) {
      reason = error_text();
      return FileHandle();
    }
    directory = open_directory_entry(parent, name);
  }
  if (!directory.is_open())
    reason = errno == ELOOP || errno == ENOTDIR ? "its place is taken by a link or a file"
                                                : error_text();
  return directory;
}

// One entry of a directory: a component holding '/' would be resolved by the host as
// several, following links on its way, and "." or ".." would leave its place.
bool is_one_entry(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

// The directory that holds the last component, its parents made as needed (or only
// looked up, when `make` is not set).
FileHandle open_parent(const ExtractionTarget& target, const std::vector<std::string>& components,
                       bool make, std::string& reason) {
  FileHandle directory(dup(target.directory.descriptor()));
  for (size_t i = 0; directory.is_open() && i + 1 < components.size(); ++i) {
    if (!is_one_entry(components[i])) {
      reason = "a directory name the host would not read as one name";
      return FileHandle();
    }
    directory = make ? open_or_make_directory(directory, components[i], reason)
                     : open_directory_entry(directory, components[i]);
  }
  return directory;
}

} // namespace

bool open_extraction_target(ExtractionTarget& target, const std::string& host_path,
                            std::string& reason) {
  std::string path = host_path.empty() ? "." : host_path;
  // The destination is the user's own word: links on the way to it are followed.
  target.directory = FileHandle(open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!target.directory.is_open() && errno == ENOENT) {
    for (size_t at = 0; at != std::string::npos;) {
      at = path.find('/', at + 1);
      if (mkdir(path.substr(0, at).c_str(), directory_mode) != 0 && errno != EEXIST)
        break;
    }
    target.directory = FileHandle(open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  }
  if (!target.directory.is_open())
    reason = error_text();
  return target.directory.is_open();
}

bool make_member_directories(const ExtractionTarget& target,
                             const std::vector<std::string>& components, std::string& reason) {
  std::vector<std::string> with_last = components;
  with_last.push_back("");
  return open_parent(target, with_last, true, reason).is_open();
}

bool member_place_taken(const ExtractionTarget& target,
                        const std::vector<std::string>& components) {
  if (components.empty() || !is_one_entry(components.back()))
    return false;
  std::string reason;
  FileHandle directory = open_parent(target, components, false, reason);
  return directory.is_open() &&
         directory_entry_type(directory, components.back()) != EntryType::none;
}

MemberFile::~MemberFile() {
  if (file.is_open()) {
    file.close();
    remove_file_entry(directory, name); // unfinished: nothing half-written stays
  }
}

bool create_member_file(const ExtractionTarget& target, const std::vector<std::string>& components,
                        bool replace, MemberFile& file, std::string& reason) {
  if (components.empty()) {
    reason = "the name is empty";
    return false;
  }
  if (!is_one_entry(components.back())) {
    reason = "a name the host would not read as one name";
    return false;
  }
  file.directory = open_parent(target, components, true, reason);
  if (!file.directory.is_open())
    return false;
  file.name = components.back();
  EntryType existing = directory_entry_type(file.directory, file.name);
  if (replace && existing == EntryType::directory) {
    reason = "a directory has its place";
    return false;
  }
  if (replace && existing != EntryType::none && !remove_file_entry(file.directory, file.name)) {
    reason = error_text();
    return false;
  }
  // O_EXCL with O_NOFOLLOW: a file is always made new, never opened through a link.
  file.file = FileHandle(openat(file.directory.descriptor(), file.name.c_str(),
                                O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, file_mode));
  if (!file.file.is_open()) {
    reason = errno == EEXIST ? "it exists" : error_text();
    return false;
  }
  return true;
}

bool write_member_file(MemberFile& file, const char* bytes, size_t count) {
  return write_all(file.file, std::string(bytes, count));
}

bool finish_member_file(MemberFile& file, bool read_only, long long modified) {
  if (modified >= 0) {
    struct timespec times[2] = {{0, UTIME_OMIT}, {static_cast<time_t>(modified), 0}};
    futimens(file.file.descriptor(), times);
  }
  if (read_only) {
    mode_t mask = umask(0);
    umask(mask);
    fchmod(file.file.descriptor(), read_only_mode & ~mask);
  }
  if (!file.file.close()) {
    remove_file_entry(file.directory, file.name);
    return false;
  }
  return true;
}
