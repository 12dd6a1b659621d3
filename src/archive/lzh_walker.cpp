#include "archive/lzh_walker.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/binary_reader.h"

namespace {

constexpr uint64_t file_name_header = 0x01;
constexpr unsigned char os_9_68k = 'K';

// The little-endian field of `width` bytes at file offset `offset`. False when the file
// ends inside it.
bool read_field(BinaryReader& reader, uint64_t offset, int width, uint64_t& value) {
  seek_binary_reader(reader, offset);
  value = 0;
  for (int i = 0; i < width; ++i) {
    const int byte = read_byte(reader);
    if (byte < 0)
      return false;
    value |= static_cast<uint64_t>(byte) << (8 * i);
  }
  return true;
}

// A name read as a line: at most `length` bytes from `offset`, ending right after a LF
// (which is kept); a zero byte ends it, as it ends a text.
std::string read_member_name(BinaryReader& reader, uint64_t offset, uint64_t length) {
  std::string name;
  seek_binary_reader(reader, offset);
  read_binary_line(reader, static_cast<size_t>(length), name);
  const size_t zero = name.find('\0');
  if (zero != std::string::npos)
    name.resize(zero);
  return name;
}

// A chain of extended headers: the first one's size field at `size_at`, the headers from
// `at` on, each `width`-byte size counting the header's type byte, its data and the next
// size field; a size of 0 ends the chain. Every header must end at `limit` or before.
struct ExtendedHeaders {
  uint64_t size_at = 0;
  uint64_t at = 0;
  uint64_t limit = 0;
  int width = 2;
};

// Walks the chain; the data of its file-name header (the last one, if several, as the
// lha adapter takes it) goes into `file_name`. False when a size is below its minimum or
// leads past the limit. Each step moves on by at least `width` + 1 bytes towards the
// limit, so the walk ends.
bool walk_extended_headers(BinaryReader& reader, ExtendedHeaders chain, std::string& file_name) {
  uint64_t size = 0;
  if (!read_field(reader, chain.size_at, chain.width, size))
    return false;
  const uint64_t minimum = static_cast<uint64_t>(chain.width) + 1;
  while (size != 0) {
    if (size < minimum || chain.at > chain.limit || size > chain.limit - chain.at)
      return false;
    uint64_t type = 0;
    read_field(reader, chain.at, 1, type);
    if (type == file_name_header)
      file_name = read_member_name(reader, chain.at + 1, size - minimum);
    const uint64_t next_size_at = chain.at + size - static_cast<uint64_t>(chain.width);
    chain.at += size;
    if (!read_field(reader, next_size_at, chain.width, size))
      return false;
  }
  return true;
}

// One member header as the walk reads it.
struct MemberHeader {
  std::string name;
  uint64_t header_size = 0; // from the header's start to its member's data
  uint32_t compressed_size = 0;
};

// The header's fixed part: every level has its level byte at offset 20, and no base
// header is longer than level 3's 32 bytes.
struct BaseHeader {
  unsigned char bytes[32] = {};
  size_t length = 0; // how many of them the file holds

  uint64_t field(size_t offset, int width) const {
    uint64_t value = 0;
    for (int i = width; i-- > 0;)
      value = value << 8 | bytes[offset + static_cast<size_t>(i)];
    return value;
  }
};

// Reads the fixed part of the header at `start`, as much of it as the file holds.
BaseHeader read_base_header(BinaryReader& reader, uint64_t start) {
  BaseHeader base;
  seek_binary_reader(reader, start);
  base.length = read_binary_bytes(reader, base.bytes, sizeof base.bytes);
  return base;
}

// True when the five method bytes at offset 2 are "-lh?-" or "-lz?-".
bool has_lzh_method(const BaseHeader& base) {
  const unsigned char* method = base.bytes + 2;
  return base.length >= 7 && method[0] == '-' && method[1] == 'l' &&
         (method[2] == 'h' || method[2] == 'z') && method[4] == '-';
}

// Levels 0 and 1: the header-size byte counts the bytes after the first two; the name
// field (length at 21) must lie inside the header, before level 1's first extended-header
// size (the header's last two bytes). Level 1's compressed size already counts its
// extended headers, which therefore end at the member's end; the name stays the name
// field's.
bool read_level_0_or_1(BinaryReader& reader, uint64_t start, uint64_t file_size,
                       const BaseHeader& base, MemberHeader& header) {
  if (base.length < 22)
    return false;
  const int level = base.bytes[20];
  header.header_size = 2 + static_cast<uint64_t>(base.bytes[0]);
  const uint64_t name_length = base.bytes[21];
  const uint64_t name_room = level == 0 ? header.header_size : header.header_size - 2;
  if (22 + name_length > name_room || header.header_size > file_size - start)
    return false;
  header.name = read_member_name(reader, start + 22, name_length);
  if (level == 0)
    return true;
  std::string ignored;
  ExtendedHeaders chain{start + header.header_size - 2, start + header.header_size,
                        std::min(file_size, start + header.header_size + header.compressed_size),
                        2};
  return walk_extended_headers(reader, chain, ignored);
}

// Level 2: the total header size at offset 0 (OS-9/68K's archiver writes it 2 bytes
// short); level 3: a 32-bit header size at offset 24. Their extended headers follow the
// base header, the first size field its last bytes, and end inside the header; the name
// is the file-name header's data, empty without one.
bool read_level_2_or_3(BinaryReader& reader, uint64_t start, uint64_t file_size,
                       const BaseHeader& base, MemberHeader& header) {
  const bool level_2 = base.bytes[20] == 2;
  const size_t base_size = level_2 ? 26 : 32;
  const int width = level_2 ? 2 : 4;
  if (base.length < base_size)
    return false;
  header.header_size = level_2 ? base.field(0, 2) : base.field(24, 4);
  if (level_2 && base.bytes[23] == os_9_68k)
    header.header_size += 2;
  if (header.header_size < base_size || header.header_size > file_size - start)
    return false;
  ExtendedHeaders chain{start + base_size - static_cast<uint64_t>(width), start + base_size,
                        start + header.header_size, width};
  return walk_extended_headers(reader, chain, header.name);
}

// Reads the header at `start`. False when it is no member header the walk can skip: no
// "-lh?-" or "-lz?-" method, a level above 3, or a size that does not fit the header or
// the file.
bool read_member_header(BinaryReader& reader, uint64_t start, uint64_t file_size,
                        MemberHeader& header) {
  if (start >= file_size)
    return false;
  const BaseHeader base = read_base_header(reader, start);
  if (!has_lzh_method(base) || base.length < 21)
    return false;
  header.compressed_size = static_cast<uint32_t>(base.field(7, 4));
  switch (base.bytes[20]) {
  case 0:
  case 1:
    return read_level_0_or_1(reader, start, file_size, base, header);
  case 2:
  case 3:
    return read_level_2_or_3(reader, start, file_size, base, header);
  default:
    return false;
  }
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

  // The first header lies at offset 0 when it has an LZH method there, else at 128.
  const uint64_t base = has_lzh_method(read_base_header(reader, 0)) ? 0 : 128;
  const uint64_t file_size = binary_file_size(reader);

  // A member's header takes 22 bytes or more, so this many slots hold the members of an
  // ordinary archive without the list growing; capped, as it is only a hint.
  constexpr uint64_t most_reserved = 1 << 20;
  std::vector<std::string> names;
  names.reserve(static_cast<size_t>(std::min(file_size / 22 + 1, most_reserved)));
  // Relative to the base; signed 32-bit, every sum modulo 2^32.
  uint32_t position = 0;
  MemberHeader header;
  while (read_member_header(reader, base + position, file_size, header)) {
    names.push_back(std::move(header.name));
    const uint32_t header_start = position;
    position += static_cast<uint32_t>(header.header_size) + header.compressed_size;
    // A header that does not move the walk past its own start would be read again
    // without end: it is the last member.
    if (static_cast<int32_t>(position) <= static_cast<int32_t>(header_start))
      break;
    header = MemberHeader();
  }
  close_binary_reader(reader);
  member_names = std::move(names);
  return static_cast<int>(member_names.size());
}
