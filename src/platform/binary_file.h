#pragma once
// Buffered binary reads with absolute seeks.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

struct BinaryReader {
  std::FILE* stream = nullptr;
  std::vector<unsigned char> buffer;
  uint64_t buffer_start = 0; // file offset of buffer[0]
  size_t buffer_used = 0;
  size_t buffer_pos = 0;
};

bool open_binary_reader(BinaryReader& reader, const std::string& dos_path);
// The next byte, 0 to 255, or -1 at the end of the file.
int read_byte(BinaryReader& reader);
void seek_binary_reader(BinaryReader& reader, uint64_t offset);
// The size of the open file (0 when it cannot be told).
uint64_t binary_file_size(const BinaryReader& reader);
// Exactly `count` bytes from `offset` into `bytes`, in one read; false when the file holds
// fewer. The next read_byte continues after them.
bool read_binary_range(BinaryReader& reader, uint64_t offset, size_t count, std::string& bytes);
void close_binary_reader(BinaryReader& reader);
