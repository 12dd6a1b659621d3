#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/ascii_case.h"
#include "platform/dos_path.h"

namespace {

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

// Empties the directory open as `dir_fd` and everything below it. Subdirectories are
// opened through the descriptor with O_NOFOLLOW, so a link or a rename cannot lead out.
bool empty_directory_at(int dir_fd) {
  struct stat info;
  if (fstat(dir_fd, &info) == 0 && (info.st_mode & S_IRWXU) != S_IRWXU)
    (void)fchmod(dir_fd, info.st_mode | S_IRWXU);
  int list_fd = dup(dir_fd);
  if (list_fd < 0)
    return false;
  DIR* dir = fdopendir(list_fd);
  if (!dir) {
    close(list_fd);
    return false;
  }
  std::vector<std::string> names;
  while (dirent* entry = readdir(dir)) {
    std::string name = entry->d_name;
    if (name != "." && name != "..")
      names.push_back(name);
  }
  closedir(dir);
  bool all_removed = true;
  for (const std::string& name : names) {
    if (fstatat(dir_fd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
      all_removed = false;
      continue;
    }
    if (!S_ISDIR(info.st_mode)) {
      all_removed = unlinkat(dir_fd, name.c_str(), 0) == 0 && all_removed;
      continue;
    }
    int child_fd = openat(dir_fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (child_fd < 0) {
      all_removed = false;
      continue;
    }
    bool emptied = empty_directory_at(child_fd);
    close(child_fd);
    all_removed = emptied && unlinkat(dir_fd, name.c_str(), AT_REMOVEDIR) == 0 && all_removed;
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
  int dir_fd = open(host_path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (dir_fd < 0)
    return false;
  bool emptied = empty_directory_at(dir_fd);
  close(dir_fd);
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

bool wildcard_matches(const std::string& pattern, const std::string& name) {
  if (glob_matches(pattern, name))
    return true;
  // "X*.*" also matches a name without an extension, as "X*" does.
  if (pattern.size() >= 2 && pattern.compare(pattern.size() - 2, 2, ".*") == 0 &&
      name.find('.') == std::string::npos)
    return glob_matches(pattern.substr(0, pattern.size() - 2), name);
  return false;
}

bool find_first(FileSearch& search, const std::string& dos_pattern, int attributes,
                std::string& found) {
  search = FileSearch();
  size_t separator = last_separator_index(dos_pattern);
  size_t name_start = separator == std::string::npos ? 0 : separator + 1;
  if (name_start == 0 && dos_pattern.size() >= 2 && dos_pattern[1] == ':' &&
      drive_of_letter(dos_pattern[0]) >= 0)
    name_start = 2;
  std::string name_pattern = dos_pattern.substr(name_start);
  HostPath host = translate_path(dos_pattern.substr(0, name_start));
  if (!host.valid || host.device != DosDevice::none)
    return false;
  DIR* dir = opendir(host.path.c_str());
  if (!dir)
    return false;
  while (dirent* entry = readdir(dir)) {
    std::string name = entry->d_name;
    if (name.empty() || name[0] == '.' || !wildcard_matches(name_pattern, name))
      continue;
    struct stat info;
    if (lstat(join_host_path(host.path, {name}).c_str(), &info) != 0)
      continue;
    bool is_file = S_ISREG(info.st_mode) || S_ISLNK(info.st_mode);
    bool is_listed_directory = S_ISDIR(info.st_mode) && (attributes & search_attribute_directories);
    if (is_file || is_listed_directory)
      search.names.push_back(name);
  }
  closedir(dir);
  std::sort(search.names.begin(), search.names.end());
  return find_next(search, found);
}

bool find_next(FileSearch& search, std::string& found) {
  if (search.next >= search.names.size())
    return false;
  found = search.names[search.next++];
  return true;
}
