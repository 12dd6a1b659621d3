#pragma once
// Buffered binary reads of a file on a DOS path, with absolute seeks: what the archive
// listers read archives with.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/host_files.h"

struct BinaryReader {
  FileHandle file;
  std::vector<unsigned char> buffer;
  uint64_t buffer_start = 0; // file offset of buffer[0]
  size_t buffer_used = 0;
  size_t buffer_pos = 0;
};

bool open_binary_reader(BinaryReader& reader, const std::string& dos_path);
// Fills the buffer from the file and returns its first byte, or -1 at the end of the file.
int refill_and_read_byte(BinaryReader& reader);
// The next byte, 0 to 255, or -1 at the end of the file. Inline: the member walk reads
// its headers a byte at a time.
inline int read_byte(BinaryReader& reader) {
  if (reader.buffer_pos < reader.buffer_used)
    return reader.buffer[reader.buffer_pos++];
  return refill_and_read_byte(reader);
}
void seek_binary_reader(BinaryReader& reader, uint64_t offset);
// Reads at most `max_length` bytes, ending right after a LF (which is kept) or at the end
// of the file, and appends them to `text`.
void read_binary_line(BinaryReader& reader, size_t max_length, std::string& text);
// Up to `count` bytes into `bytes`; how many were read (0 at the end of the file).
size_t read_binary_bytes(BinaryReader& reader, void* bytes, size_t count);
// Moves on by `count` bytes as reading them would (beyond the end, reads give -1).
void skip_binary_bytes(BinaryReader& reader, size_t count);
// The size of the open file (0 when it cannot be told).
uint64_t binary_file_size(const BinaryReader& reader);
// Exactly `count` bytes from `offset` into `bytes`, in one read; false when the file holds
// fewer. The next read_byte continues after them.
bool read_binary_range(BinaryReader& reader, uint64_t offset, size_t count, std::string& bytes);
void close_binary_reader(BinaryReader& reader);
