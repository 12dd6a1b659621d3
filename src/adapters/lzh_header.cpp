#include "adapters/lzh_header.h"

#include "adapters/little_endian.h"

namespace {

constexpr uint8_t extension_file_name = 0x01;
constexpr uint8_t extension_directory_name = 0x02;
constexpr uint8_t extension_dos_attribute = 0x40;
constexpr char foreign_separator = '\xFF';

// The extended headers from `at` on: the first one's size (2 or 4 bytes), then each
// header: a type byte, data, and the next header's size, all counted in its own size. A
// size of 0 ends the chain.
void read_extended_headers(const uint8_t* raw, size_t length, size_t at, size_t size_width,
                           std::string& file_name, std::string& directory,
                           LzhHeaderFields& fields) {
  if (at + size_width > length)
    return;
  size_t size = little_endian(raw + at, size_width);
  at += size_width;
  while (size > size_width && size <= length - at) {
    const uint8_t type = raw[at];
    const uint8_t* data = raw + at + 1;
    const size_t data_length = size - size_width - 1;
    if (type == extension_file_name) {
      file_name.assign(reinterpret_cast<const char*>(data), data_length);
    } else if (type == extension_directory_name) {
      directory.assign(reinterpret_cast<const char*>(data), data_length);
    } else if (type == extension_dos_attribute && data_length >= 1) {
      fields.has_dos_attribute = true;
      fields.dos_attribute = data[0];
    }
    size_t next = at + size - size_width;
    at += size;
    size = little_endian(raw + next, size_width);
  }
}

} // namespace

LzhHeaderFields read_lzh_header_fields(const uint8_t* raw, size_t length) {
  LzhHeaderFields fields;
  if (length < 22)
    return fields;
  const uint8_t level = raw[20];
  std::string file_name;
  std::string directory;
  if (level == 0 || level == 1) {
    const size_t name_length = raw[21];
    if (22 + name_length > length)
      return fields;
    file_name.assign(reinterpret_cast<const char*>(raw + 22), name_length);
    fields.has_dos_attribute = true;
    fields.dos_attribute = raw[19];
    // Level 1: CRC-16 and OS byte after the name, then the extended headers.
    if (level == 1)
      read_extended_headers(raw, length, 22 + name_length + 3, 2, file_name, directory, fields);
  } else if (level == 2) {
    read_extended_headers(raw, length, 24, 2, file_name, directory, fields);
  } else if (level == 3) {
    read_extended_headers(raw, length, 28, 4, file_name, directory, fields);
  } else {
    return fields;
  }
  if (!directory.empty() && directory.back() != foreign_separator && directory.back() != '/')
    directory += '/';
  fields.name = directory + file_name;
  for (char& c : fields.name) {
    if (c == foreign_separator)
      c = '/';
  }
  fields.valid = true;
  return fields;
}
