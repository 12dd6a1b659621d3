#include "platform/file_stream.h"

#include <sys/stat.h>

#include "platform/dos_path.h"

std::FILE* open_file_stream(const std::string& dos_path, const char* mode) {
  HostPath host = translate_path(dos_path);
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
