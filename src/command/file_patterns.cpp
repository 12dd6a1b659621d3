#include "command/file_patterns.h"

#include "command/dos_words.h"
#include "platform/dos_path.h"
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
