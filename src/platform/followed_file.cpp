#include "platform/followed_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

bool create_followed_file(FollowedFile& followed, const std::string& host_path) {
  followed.file =
      FileHandle(open(host_path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
  followed.offset = 0;
  return followed.file.is_open();
}

bool read_followed_bytes(FollowedFile& followed, std::string& bytes, size_t limit) {
  if (!followed.file.is_open() || limit == 0)
    return false;
  size_t start = bytes.size();
  bytes.resize(start + limit);
  ssize_t got;
  while ((got = pread(followed.file.descriptor(), bytes.data() + start, limit,
                      static_cast<off_t>(followed.offset))) < 0 &&
         errno == EINTR) {
  }
  bytes.resize(start + (got > 0 ? static_cast<size_t>(got) : 0));
  if (got <= 0)
    return false;
  // The blocks read are freed where the file system can (a file system that cannot keeps
  // them: the output is still right, only larger on disk).
  (void)fallocate(followed.file.descriptor(), FALLOC_FL_PUNCH_HOLE | FALLOC_FL_KEEP_SIZE,
                  static_cast<off_t>(followed.offset), got);
  followed.offset += static_cast<uint64_t>(got);
  return true;
}
