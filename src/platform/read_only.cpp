#include "platform/read_only.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

std::optional<bool> read_only_at(int directory, const std::string& path) {
  struct stat info;
  if (fstatat(directory, path.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode))
    return std::nullopt;
  return (info.st_mode & 0222) == 0;
}

bool set_read_only_at(int directory, const std::string& path, bool read_only) {
  int file = openat(directory, path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (file < 0)
    return false;
  struct stat info;
  bool changed = fstat(file, &info) == 0 && S_ISREG(info.st_mode) &&
                 fchmod(file, read_only ? info.st_mode & ~static_cast<mode_t>(0222)
                                        : info.st_mode | S_IWUSR) == 0;
  close(file);
  return changed;
}
