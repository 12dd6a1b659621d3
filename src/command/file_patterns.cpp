#include "command/file_patterns.h"

#include "command/dos_words.h"
#include "platform/dos_path.h"
#include "platform/drives.h"
#include "platform/files.h"
#include "platform/host_files.h"

std::string pattern_for_path(const std::string& path) {
  DosName parts = split_dos_name(path);
  if (parts.name.empty())
    return path + "*.*";
  if (!has_wildcards(parts.name) && names_directory(path))
    return path + "\\*.*";
  return path;
}

std::vector<std::string> matching_names(const std::string& pattern, int attributes) {
  std::vector<std::string> names;
  FileSearch search;
  std::string found;
  bool more = find_first(search, pattern, attributes, found);
  while (more) {
    if (!holds_separator(found))
      names.push_back(found);
    more = find_next(search, found);
  }
  return names;
}

bool names_directory(const std::string& path) {
  HostPath host = translate_path(path);
  return host.valid && host.device == DosDevice::none &&
         host_file_status(host.path, true).is_directory;
}

bool names_link(const std::string& path) {
  HostPath host = translate_path(path);
  return host.valid && host.device == DosDevice::none && host_file_status(host.path, false).is_link;
}

namespace {

// Where a directory part starts: "X:\" or "X:" (a drive's root or current directory), "\\"
// (the current drive's root), "/" (the host root), or "." (the current directory).
std::string starting_point(const std::string& directory) {
  size_t after_drive =
      directory.size() >= 2 && directory[1] == ':' && drive_of_letter(directory[0]) >= 0 ? 2 : 0;
  if (after_drive < directory.size() && is_separator_at(directory, after_drive))
    return directory.substr(0, after_drive + 1);
  return after_drive == 2 ? directory.substr(0, 2) : ".";
}

} // namespace

bool passes_through_link(const std::string& path) {
  std::string directory = split_dos_name(path).directory;
  if (directory.empty())
    return false;
  HostPath start = translate_path(starting_point(directory));
  HostPath host = translate_path(directory);
  return start.valid && host.valid && host.device == DosDevice::none &&
         holds_link_below(start.path, host.path);
}
