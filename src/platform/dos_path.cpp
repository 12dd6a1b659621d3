#include "platform/dos_path.h"

#include <limits.h>
#include <sys/stat.h>

#include <optional>

#include "platform/ascii_case.h"
#include "platform/drives.h"
#include "platform/host_files.h"
#include "platform/path_text.h"

namespace {

// NUL, CON, PRN or AUX, any case, any extension.
DosDevice device_named(const std::string& component) {
  std::string stem = component.substr(0, component.find('.'));
  if (equals_ignoring_case(stem, "NUL"))
    return DosDevice::null_device;
  if (equals_ignoring_case(stem, "CON"))
    return DosDevice::console;
  if (equals_ignoring_case(stem, "PRN"))
    return DosDevice::printer;
  if (equals_ignoring_case(stem, "AUX"))
    return DosDevice::auxiliary;
  return DosDevice::none;
}

// The host file that a resolved path names, its device left aside.
HostPath host_file_of(const ResolvedPath& resolved) {
  HostPath host;
  host.valid = resolved.valid;
  if (resolved.valid)
    host.path = join_host_path(resolved.drive >= 0 ? *drive_root(resolved.drive) : "/",
                               resolved.components);
  return host;
}

} // namespace

ResolvedPath resolve_path(const std::string& dos_path) {
  ResolvedPath resolved;
  size_t start = 0;
  std::string base = "/";
  if (dos_path.size() >= 2 && dos_path[1] == ':' && drive_of_letter(dos_path[0]) >= 0) {
    resolved.drive = drive_of_letter(dos_path[0]);
    std::optional<std::string> root = drive_root(resolved.drive);
    if (!root)
      return resolved;
    base = *root;
    start = 2;
    if (!is_separator_at(dos_path, 2))
      resolved.components = current_directory_components(resolved.drive);
  } else if (!dos_path.empty() && dos_path[0] == '\\') {
    resolved.drive = current_drive();
    base = *drive_root(resolved.drive);
  } else if (!dos_path.empty() && dos_path[0] == '/') {
    resolved.drive = -1;
  } else {
    resolved.drive = current_drive();
    base = *drive_root(resolved.drive);
    resolved.components = current_directory_components(resolved.drive);
  }
  // The host directory of the components so far, grown and cut back with them (with the
  // length it had before each), so that each lookup costs its own component only. Below a
  // component that was not found nothing can be found, nor in a directory whose path the
  // host refuses as too long: those components are taken as written without a lookup.
  std::string directory = base;
  std::vector<size_t> directory_lengths;
  size_t missing_from = std::string::npos; // the number of components when one was missing
  auto enter = [&directory, &directory_lengths](const std::string& name) {
    directory_lengths.push_back(directory.size());
    if (directory.empty() || directory.back() != '/')
      directory += '/';
    directory += name;
  };
  for (const std::string& component : resolved.components)
    enter(component);
  std::vector<std::string> written = split_path_components(dos_path.substr(start));
  for (const std::string& component : written) {
    if (component == ".")
      continue;
    if (component == "..") {
      if (!resolved.components.empty()) {
        resolved.components.pop_back();
        directory.resize(directory_lengths.back());
        directory_lengths.pop_back();
      }
      if (resolved.components.size() <= missing_from)
        missing_from = std::string::npos;
      continue;
    }
    // The name as written when it exists, else the first in byte order that matches it
    // ignoring ASCII case, else as written.
    std::optional<std::string> found;
    if (missing_from == std::string::npos && directory.size() < PATH_MAX)
      found = find_name_ignoring_case(directory, component);
    if (!found && missing_from == std::string::npos)
      missing_from = resolved.components.size();
    resolved.components.push_back(found.value_or(component));
    enter(resolved.components.back());
  }
  if (!written.empty() && written.back() != "." && written.back() != "..")
    resolved.device = device_named(written.back());
  resolved.valid = true;
  return resolved;
}

HostPath translate_file_path(const std::string& dos_path) {
  return host_file_of(resolve_path(dos_path));
}

HostPath translate_path(const std::string& dos_path) {
  ResolvedPath resolved = resolve_path(dos_path);
  HostPath host = host_file_of(resolved);
  host.device = resolved.device;
  if (host.device == DosDevice::console)
    host.path = "/dev/tty";
  else if (host.device != DosDevice::none)
    host.path = "/dev/null";
  return host;
}

std::string full_dos_path(const std::string& dos_path) {
  ResolvedPath resolved = resolve_path(dos_path);
  if (!resolved.valid)
    return "";
  if (resolved.drive < 0)
    return join_host_path("/", resolved.components);
  return drive_letter(resolved.drive) + ":\\" + joined_dos_components(resolved.components);
}

bool change_current_directory(const std::string& dos_path) {
  ResolvedPath resolved = resolve_path(dos_path);
  if (!resolved.valid || resolved.device != DosDevice::none)
    return false;
  std::string host_path = host_file_of(resolved).path;
  struct stat info;
  if (stat(host_path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
    return false;
  if (resolved.drive < 0)
    return enter_host_directory(host_path);
  return set_drive_directory(resolved.drive, resolved.components);
}
