#include "archive/lzh_walker.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/binary_reader.h"

namespace {

void skip_bytes(BinaryReader& reader, int count) {
  skip_binary_bytes(reader, static_cast<size_t>(count));
}

// True when the next three bytes are "-lh"; the comparison stops at the first mismatch.
bool next_bytes_are_lh(BinaryReader& reader) {
  for (int expected : {'-', 'l', 'h'}) {
    if (read_byte(reader) != expected)
      return false;
  }
  return true;
}

// The compressed size, little-endian. A byte beyond the end of the file reads as -1 and
// is summed as such; the sum wraps modulo 2^32.
uint32_t read_compressed_size(BinaryReader& reader) {
  uint32_t size = 0;
  for (int shift = 0; shift < 32; shift += 8)
    size += static_cast<uint32_t>(read_byte(reader)) << shift;
  return size;
}

// Reads the name as a line: at most `length` bytes, ending right after a LF (which is
// kept) or at the end of the file. A length of 0 or below reads nothing. The name is a
// zero-terminated text, so it ends before a zero byte.
std::string read_member_name(BinaryReader& reader, int length) {
  std::string name;
  if (length > 0) {
    name.reserve(static_cast<size_t>(length)); // one allocation a name
    read_binary_line(reader, static_cast<size_t>(length), name);
  }
  size_t zero = name.find('\0');
  if (zero != std::string::npos)
    name.resize(zero);
  return name;
}

// After the name: skip four bytes and test one. A 2 adds 7, plus 1 for every byte read
// after it up to and including the first byte that is not 5.
uint32_t post_name_adjustment(BinaryReader& reader) {
  skip_bytes(reader, 4);
  if (read_byte(reader) != 2)
    return 0;
  uint32_t added = 7;
  int byte;
  do {
    byte = read_byte(reader);
    ++added;
  } while (byte == 5);
  return added;
}

} // namespace

int read_lzh_members(const std::string& archive_path, std::vector<std::string>& member_names,
                     bool* opened) {
  member_names.clear();
  BinaryReader reader;
  bool is_open = open_binary_reader(reader, archive_path);
  if (opened)
    *opened = is_open;
  if (!is_open)
    return 0;

  // The first header lies at offset 0 when its method begins with "-lh", else at 128.
  skip_bytes(reader, 2);
  const uint64_t base = next_bytes_are_lh(reader) ? 0 : 128;
  seek_binary_reader(reader, base);

  // A member's header takes 22 bytes or more, so this many slots hold the members of an
  // ordinary archive without the list growing; capped, as it is only a hint.
  constexpr uint64_t most_reserved = 1 << 20;
  std::vector<std::string> names;
  names.reserve(static_cast<size_t>(std::min(binary_file_size(reader) / 22 + 1, most_reserved)));
  // Relative to the base; signed 32-bit, every sum modulo 2^32.
  uint32_t position = 0;
  for (;;) {
    skip_bytes(reader, 2);
    if (!next_bytes_are_lh(reader))
      break;
    const uint32_t header_start = position;
    skip_bytes(reader, 2);
    position += read_compressed_size(reader);
    skip_bytes(reader, 9);
    const int level = read_byte(reader);
    int name_length = level;
    if (level == 0 || level == 1) {
      name_length = read_byte(reader);
      position += static_cast<uint32_t>(name_length + (level == 0 ? 24 : 27));
    } else if (level == 2) {
      skip_bytes(reader, 3);
      name_length = read_byte(reader) - 3;
      position += static_cast<uint32_t>(name_length + 34);
      skip_bytes(reader, 2);
    }
    names.push_back(read_member_name(reader, name_length));
    position += post_name_adjustment(reader);
    // A header that does not move the walk past its own start would be read again
    // without end: it is the last member.
    if (static_cast<int32_t>(position) <= static_cast<int32_t>(header_start))
      break;
    seek_binary_reader(reader, base + position);
  }
  close_binary_reader(reader);
  member_names = std::move(names);
  return static_cast<int>(member_names.size());
}
