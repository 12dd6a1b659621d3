#include "platform/file_search.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>

#include "platform/dos_path.h"
#include "platform/dos_wildcards.h"
#include "platform/drives.h"
#include "platform/path_text.h"
#include "platform/read_only.h"

std::optional<bool> found_file_is_read_only(const FileSearch& search, const std::string& name) {
  if (!search.directory.is_open())
    return std::nullopt;
  return read_only_at(search.directory.descriptor(), name);
}

bool set_found_read_only(const FileSearch& search, const std::string& name, bool read_only) {
  return search.directory.is_open() &&
         set_read_only_at(search.directory.descriptor(), name, read_only);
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
