#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/dos_path.h"

FileHandle open_dos_file(const std::string& dos_path, OpenMode mode) {
  HostPath host = translate_file_path(dos_path);
  if (!host.valid)
    return FileHandle();
  int flags = O_CLOEXEC;
  if (mode == OpenMode::read)
    flags |= O_RDONLY;
  else
    flags |= O_WRONLY | O_CREAT | (mode == OpenMode::write ? O_TRUNC : O_APPEND);
  FileHandle file(open(host.path.c_str(), flags, 0666));
  struct stat info;
  if (file.is_open() && (fstat(file.descriptor(), &info) != 0 || S_ISDIR(info.st_mode)))
    return FileHandle();
  return file;
}

std::string file_read_failure(const std::string& dos_path) {
  HostPath host = translate_file_path(dos_path);
  if (!host.valid)
    return "no such drive";
  FileHandle file(open(host.path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!file.is_open())
    return std::strerror(errno);
  struct stat info;
  bool directory = fstat(file.descriptor(), &info) == 0 && S_ISDIR(info.st_mode);
  return directory ? std::strerror(EISDIR) : "";
}

FileHandle create_new_dos_file(const std::string& dos_path) {
  HostPath host = translate_file_path(dos_path);
  if (!host.valid)
    return FileHandle();
  return FileHandle(
      open(host.path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
}
