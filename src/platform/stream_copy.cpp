#include "platform/stream_copy.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/host_files.h"

bool copy_stream_into_file(int stream, const std::string& host_path) {
  FileHandle file(
      open(host_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (!file.is_open())
    return false;
  std::string block(64 * 1024, '\0');
  while (true) {
    ssize_t got = read(stream, block.data(), block.size());
    if (got < 0 && errno == EINTR)
      continue;
    if (got < 0)
      return false;
    if (got == 0)
      return file.close();
    if (!write_all(file, block.substr(0, static_cast<size_t>(got))))
      return false;
  }
}
