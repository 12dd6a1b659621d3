#include "platform/dos_entries.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/dos_path.h"
#include "platform/host_files.h"
#include "platform/read_only.h"
#include "platform/tree_walk.h"

namespace {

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

Creation make_directory(const std::string& dos_path) {
  std::string host_path;
  if (!changeable_path(dos_path, host_path))
    return Creation::failed;
  if (mkdir(host_path.c_str(), 0777) == 0)
    return Creation::created;
  return errno == EEXIST ? Creation::name_taken : Creation::failed;
}

std::string entry_creation_failure(const std::string& dos_directory) {
  HostPath host = translate_path(dos_directory);
  if (!host.valid)
    return "no such drive";
  struct stat info;
  if (host.device == DosDevice::none && stat(host.path.c_str(), &info) != 0)
    return std::strerror(errno);
  if (host.device != DosDevice::none || !S_ISDIR(info.st_mode))
    return std::strerror(ENOTDIR);
  // The effective user decides, as it does for the mkdir and open that would follow.
  if (faccessat(AT_FDCWD, host.path.c_str(), W_OK | X_OK, AT_EACCESS) != 0)
    return std::strerror(errno);
  return "";
}

bool remove_directory(const std::string& dos_path) {
  std::string host_path;
  return changeable_path(dos_path, host_path) && rmdir(host_path.c_str()) == 0;
}

bool remove_directory_tree(const std::string& dos_path) {
  std::string host_path;
  if (!changeable_path(dos_path, host_path))
    return false;
  return empty_directory_tree(open_host_directory(host_path)) && rmdir(host_path.c_str()) == 0;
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

std::optional<bool> file_is_read_only(const std::string& dos_path) {
  std::string host_path;
  if (!changeable_path(dos_path, host_path))
    return std::nullopt;
  return read_only_at(AT_FDCWD, host_path);
}

bool set_read_only(const std::string& dos_path, bool read_only) {
  std::string host_path;
  return changeable_path(dos_path, host_path) && set_read_only_at(AT_FDCWD, host_path, read_only);
}
