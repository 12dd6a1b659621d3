#include "cycle/unpacked_links.h"

#include <optional>

#include "cycle/work_area.h"
#include "platform/dos_path.h"
#include "platform/drives.h"
#include "platform/environment.h"
#include "platform/host_files.h"
#include "platform/path_text.h"
#include "platform/tree_walk.h"

namespace {

// The cycle's work directory (MORVIDE_WORK_DIR) as a host path. Nothing without a cycle, or
// when it names no directory (an invalid drive, a device).
std::optional<std::string> work_directory() {
  std::optional<std::string> work_dir = environment_lookup(work_dir_variable);
  if (!work_dir || work_dir->empty())
    return std::nullopt;
  HostPath base = translate_path(*work_dir);
  if (!base.valid || base.device != DosDevice::none)
    return std::nullopt;
  return base.path;
}

} // namespace

bool passes_through_unpacked_link(const std::string& dos_path) {
  size_t separator = last_separator_index(dos_path);
  std::string directory;
  if (separator != std::string::npos)
    directory = dos_path.substr(0, separator + 1);
  else if (dos_path.size() >= 2 && dos_path[1] == ':')
    directory = dos_path.substr(0, 2);
  else
    return false; // a name in the current directory: only its own last component
  HostPath host = translate_path(directory);
  if (!host.valid || host.device != DosDevice::none)
    return false;
  std::optional<std::string> base = work_directory();
  return base && holds_link_below(*base, host.path);
}

HostPath translate_source_path(const std::string& dos_path) {
  HostPath host = translate_path(dos_path);
  if (!host.valid || host.device == DosDevice::none)
    return host;
  HostPath file = translate_file_path(dos_path);
  bool unpacked = host_file_status(file.path, false).exists && lies_below_work_directory(file.path);
  return unpacked ? file : host;
}

bool lies_below_work_directory(const std::string& host_path) {
  std::optional<std::string> base = work_directory();
  if (!base)
    return false;
  std::optional<std::vector<std::string>> below = host_path_below(*base, host_path);
  if (below && !below->empty())
    return true;
  std::optional<std::string> real_base = real_host_path(*base);
  std::optional<std::string> real_directory = real_host_path(split_host_name(host_path).directory);
  return real_base && real_directory && host_path_below(*real_base, *real_directory);
}

std::optional<std::string> unpacked_link_within(const std::string& host_root) {
  std::optional<std::string> base = work_directory();
  std::optional<std::string> real_base = base ? real_host_path(*base) : std::nullopt;
  std::optional<std::string> real_root = real_host_path(host_root);
  if (!real_base || !real_root)
    return std::nullopt;
  std::string scanned;
  if (host_path_below(*real_root, *real_base))
    scanned = *real_base;
  else if (host_path_below(*real_base, *real_root))
    scanned = *real_root;
  else
    return std::nullopt;
  return first_link_in_tree(scanned);
}

bool reach_is_confined() {
  return environment_value(confined_variable) == "1";
}

namespace {

// The roots of the drives that MORVIDE_DRIVES maps.
std::vector<std::string> mapped_drive_roots() {
  std::vector<std::string> roots;
  for (int drive = 0; drive < 26; ++drive) {
    std::optional<std::string> root = drive_is_mapped(drive) ? drive_root(drive) : std::nullopt;
    if (root)
      roots.push_back(*root);
  }
  return roots;
}

// The roots of the reach: the work directory and the mapped drives' roots, each as written
// and by its real path.
std::vector<std::string> reach_roots() {
  std::vector<std::string> roots = mapped_drive_roots();
  if (std::optional<std::string> base = work_directory())
    roots.push_back(*base);
  for (size_t i = 0, written = roots.size(); i < written; ++i) {
    if (std::optional<std::string> real = real_host_path(roots[i]))
      roots.push_back(*real);
  }
  return roots;
}

} // namespace

bool holds_reach_root(const std::string& host_path) {
  std::vector<std::string> entries = {host_path};
  HostName parts = split_host_name(host_path);
  if (std::optional<std::string> real_directory = real_host_path(parts.directory))
    entries.push_back(join_host_path(*real_directory, {parts.name}));
  for (const std::string& root : reach_roots()) {
    for (const std::string& entry : entries) {
      if (host_path_below(entry, root))
        return true;
    }
  }
  return false;
}

bool within_reach(const std::string& host_path) {
  if (!reach_is_confined())
    return true;
  for (const std::string& root : mapped_drive_roots()) {
    if (host_path_below(root, host_path))
      return true;
  }
  std::optional<std::string> base = work_directory();
  return base && host_path_below(*base, host_path) && !holds_link_below(*base, host_path);
}
