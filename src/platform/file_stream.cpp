#include "platform/file_stream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/dos_path.h"

std::FILE* open_file_stream(const std::string& dos_path, const char* mode) {
  HostPath host = translate_file_path(dos_path);
  if (!host.valid)
    return nullptr;
  std::FILE* stream = std::fopen(host.path.c_str(), mode);
  if (!stream)
    return nullptr;
  struct stat info;
  if (fstat(fileno(stream), &info) != 0 || S_ISDIR(info.st_mode)) {
    std::fclose(stream);
    return nullptr;
  }
  return stream;
}

std::string file_read_failure(const std::string& dos_path) {
  HostPath host = translate_path(dos_path);
  if (!host.valid)
    return "no such drive";
  int fd = open(host.path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0)
    return std::strerror(errno);
  struct stat info;
  bool directory = fstat(fd, &info) == 0 && S_ISDIR(info.st_mode);
  close(fd);
  return directory ? std::strerror(EISDIR) : "";
}

std::FILE* create_new_file_stream(const std::string& dos_path) {
  HostPath host = translate_file_path(dos_path);
  if (!host.valid)
    return nullptr;
  int fd = open(host.path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0)
    return nullptr;
  std::FILE* stream = fdopen(fd, "wb");
  if (!stream)
    close(fd);
  return stream;
}
