#pragma once
// A file that another process writes, read while it grows. What was read is given back to
// the file system (the file keeps its length, its blocks go), so that a program's output
// of any length takes only the room of what is not read yet.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/host_files.h"

struct FollowedFile {
  FileHandle file;
  uint64_t offset = 0;   // how far it was read
  uint64_t released = 0; // how far its blocks were given back (whole blocks only)
};

// Creates the file (empty, new, never through a link) and opens it to follow. False when
// that failed.
bool create_followed_file(FollowedFile& followed, const std::string& host_path);

// How much was written that was not read yet.
uint64_t unread_bytes(const FollowedFile& followed);

// Appends to `bytes` what was written since the last read, `limit` bytes at most. False
// when nothing new was there.
bool read_followed_bytes(FollowedFile& followed, std::string& bytes, size_t limit);
