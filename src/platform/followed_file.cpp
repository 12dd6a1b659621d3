#include "platform/followed_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

// Freed space is given back in these units: a multiple of every file system's block size.
constexpr uint64_t release_unit = 64 * 1024;

} // namespace

bool create_followed_file(FollowedFile& followed, const std::string& host_path) {
  followed.file =
      FileHandle(open(host_path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
  followed.offset = 0;
  followed.released = 0;
  return followed.file.is_open();
}

uint64_t unread_bytes(const FollowedFile& followed) {
  struct stat info;
  if (!followed.file.is_open() || fstat(followed.file.descriptor(), &info) != 0 ||
      static_cast<uint64_t>(info.st_size) < followed.offset)
    return 0;
  return static_cast<uint64_t>(info.st_size) - followed.offset;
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
  followed.offset += static_cast<uint64_t>(got);
  // The whole blocks read are freed where the file system can (one that cannot keeps them:
  // the output is still right, only larger on disk). A block read in part waits for the
  // next read, since a hole punched in part of a block frees nothing.
  uint64_t read_blocks_end = followed.offset / release_unit * release_unit;
  if (read_blocks_end > followed.released &&
      fallocate(followed.file.descriptor(), FALLOC_FL_PUNCH_HOLE | FALLOC_FL_KEEP_SIZE,
                static_cast<off_t>(followed.released),
                static_cast<off_t>(read_blocks_end - followed.released)) == 0)
    followed.released = read_blocks_end;
  return true;
}
