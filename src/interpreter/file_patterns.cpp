#include "interpreter/file_patterns.h"

#include "dos_command/dos_words.h"
#include "dos_command/interpreter_output.h"
#include "platform/console.h"
#include "platform/dos_path.h"
#include "platform/file_search.h"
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
    if (!reads_as_more_than_a_name(found))
      names.push_back(found);
    more = find_next(search, found);
  }
  return names;
}

FileSearch found_entries(const std::string& pattern, int attributes) {
  FileSearch search;
  std::string found;
  find_first(search, pattern, attributes, found);
  return search;
}

bool refused_as_target_name(const std::string& target_name, const std::string& shown_entry) {
  if (!holds_separator(target_name))
    return false;
  print_message("Not copied, its name holds a path separator - " + shown_name(shown_entry));
  return true;
}

std::string full_directory_prefix(const std::string& directory_part) {
  std::string full = full_dos_path(directory_part.empty() ? "." : directory_part);
  if (!full.empty() && full.back() != '\\' && full.back() != '/')
    full += full[0] == '/' ? "/" : "\\";
  return full;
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

// One part (name or extension) of a wildcard target, filled from the same part of a name.
std::string filled_part(const std::string& target_part, const std::string& name_part) {
  std::string filled;
  for (size_t i = 0; i < target_part.size(); ++i) {
    char c = target_part[i];
    if (c == '*') {
      if (i < name_part.size())
        filled += name_part.substr(i);
      break;
    }
    if (c == '?') {
      if (i < name_part.size())
        filled += name_part[i];
    } else {
      filled += c;
    }
  }
  return filled;
}

} // namespace

std::string wildcard_target_name(const std::string& target, const std::string& name) {
  size_t target_dot = target.rfind('.');
  size_t name_dot = name.rfind('.');
  std::string name_base = name.substr(0, name_dot);
  std::string name_extension = name_dot == std::string::npos ? "" : name.substr(name_dot + 1);
  std::string result = filled_part(target.substr(0, target_dot), name_base);
  if (target_dot != std::string::npos) {
    std::string extension = filled_part(target.substr(target_dot + 1), name_extension);
    if (!extension.empty())
      result += "." + extension;
  }
  return result;
}
