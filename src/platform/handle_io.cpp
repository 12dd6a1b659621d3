#include "platform/handle_io.h"

#include <unistd.h>

#include <cerrno>

bool write_all(int handle, const std::string& bytes) {
  const char* data = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    ssize_t written = write(handle, data, left);
    if (written < 0) {
      if (errno == EINTR)
        continue;
      return false;
    }
    data += written;
    left -= static_cast<size_t>(written);
  }
  return true;
}

bool read_all(int handle, std::string& bytes) {
  bytes.clear();
  char chunk[65536];
  while (true) {
    ssize_t got = read(handle, chunk, sizeof chunk);
    if (got < 0 && errno == EINTR)
      continue;
    if (got <= 0)
      return got == 0;
    bytes.append(chunk, static_cast<size_t>(got));
  }
}
