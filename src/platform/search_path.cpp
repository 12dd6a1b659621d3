#include "platform/search_path.h"

#include <limits.h>
#include <sys/stat.h>

#include <cstdlib>

#include "platform/dos_path.h"
#include "platform/drives.h"
#include "platform/host_files.h"
#include "platform/path_text.h"

namespace {

// A PATH entry (between ';') written as a DOS directory: a drive first, or a '\' in it.
// Anything else is a host list of directories separated by ':', as the host writes PATH.
bool is_dos_path_entry(const std::string& entry) {
  if (entry.size() >= 2 && entry[1] == ':' && drive_of_letter(entry[0]) >= 0)
    return true;
  if (entry.starts_with('/'))
    return false;
  return holds_backslash_separator(entry);
}

// The host directory a DOS entry names, or nothing for an invalid drive or a device.
std::optional<std::string> dos_entry_directory(const std::string& entry) {
  HostPath host = translate_path(entry);
  if (!host.valid || host.device != DosDevice::none)
    return std::nullopt;
  return host.path;
}

} // namespace

std::vector<std::string> search_path_directories() {
  const char* path = std::getenv("PATH");
  std::vector<std::string> directories;
  if (!path)
    return directories;
  for (const std::string& entry : split_text(path, ';')) {
    if (is_dos_path_entry(entry)) {
      if (std::optional<std::string> directory = dos_entry_directory(entry))
        directories.push_back(*directory);
      continue;
    }
    for (const std::string& directory : split_text(entry, ':')) {
      if (directory.starts_with('/'))
        directories.push_back(directory);
    }
  }
  return directories;
}

std::string host_search_path() {
  const char* path = std::getenv("PATH");
  if (!path)
    return "";
  std::string host;
  for (const std::string& entry : split_text(path, ';')) {
    std::optional<std::string> directory =
        is_dos_path_entry(entry) ? dos_entry_directory(entry) : entry;
    if (!directory)
      continue;
    if (!host.empty())
      host += ':';
    host += *directory;
  }
  return host;
}

std::optional<std::string> find_in_search_path(const std::string& name,
                                               const std::string& excluded_dir) {
  char excluded_real[PATH_MAX];
  bool has_excluded = !excluded_dir.empty() && realpath(excluded_dir.c_str(), excluded_real);
  for (const std::string& directory : search_path_directories()) {
    char real[PATH_MAX];
    if (has_excluded && realpath(directory.c_str(), real) && std::string(real) == excluded_real)
      continue;
    std::string candidate = directory.back() == '/' ? directory + name : directory + "/" + name;
    struct stat info;
    if (stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) && (info.st_mode & 0111))
      return candidate;
  }
  return std::nullopt;
}
