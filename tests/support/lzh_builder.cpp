#include "support/lzh_builder.h"

#include <array>
#include <stdexcept>

namespace {

constexpr uint32_t dos_time_stamp = 0x3C210000;  // 2010-01-01 00:00:00, date high
constexpr uint32_t unix_time_stamp = 1262304000; // the same moment
constexpr char attribute_archive = 0x20;

// The extended headers as a chain: each header's type byte and data, then the next
// header's size in `width` bytes; the first size goes in front, a size of 0 ends it.
std::string extension_chain(const std::vector<LzhExtension>& extensions, int width) {
  std::string chain;
  auto append_size = [&chain, width](size_t size) {
    if (width == 2)
      append_le16(chain, static_cast<uint16_t>(size));
    else
      append_le32(chain, static_cast<uint32_t>(size));
  };
  for (const LzhExtension& extension : extensions) {
    append_size(1 + extension.data.size() + static_cast<size_t>(width));
    chain.push_back(static_cast<char>(extension.type));
    chain += extension.data;
  }
  append_size(0);
  return chain;
}

// Level 0 or 1; level 1's extended headers follow the base header, whose last two bytes
// are the first one's size, and count in the compressed size.
std::string level_0_or_1(const LzhMember& member, const std::vector<LzhExtension>& extensions,
                         char os) {
  const size_t n = member.name.size();
  const std::string chain = member.level == 1 ? extension_chain(extensions, 2) : "";
  std::string header;
  header.push_back(static_cast<char>(member.level == 0 ? n + 22 : n + 25));
  header.push_back(0); // checksum, set below
  header += member.method;
  const size_t extended_size = member.level == 1 ? chain.size() - 2 : 0;
  const std::string& original = member.unpacked.empty() ? member.data : member.unpacked;
  append_le32(header, static_cast<uint32_t>(member.data.size() + extended_size));
  append_le32(header, static_cast<uint32_t>(original.size()));
  append_le32(header, dos_time_stamp);
  header.push_back(attribute_archive);
  header.push_back(static_cast<char>(member.level));
  header.push_back(static_cast<char>(n));
  header += member.name;
  append_le16(header, lzh_crc16(original));
  if (member.level == 1) {
    header.push_back(os);
    header += chain;
  }
  unsigned checksum = 0;
  for (size_t i = 2; i < static_cast<size_t>(static_cast<unsigned char>(header[0])) + 2; ++i)
    checksum += static_cast<unsigned char>(header[i]);
  header[1] = static_cast<char>(checksum);
  return header;
}

// Level 2 (16-bit sizes, the total header size in front) or 3 (32-bit sizes, the header
// size at offset 24).
std::string level_2_or_3(int level, const std::string& method, const std::string& data,
                         const std::string& original, const std::vector<LzhExtension>& extensions,
                         char os) {
  const int width = level == 2 ? 2 : 4;
  const std::string chain = extension_chain(extensions, width);
  std::string header;
  append_le16(header, level == 2 ? static_cast<uint16_t>(24 + chain.size()) : 4);
  header += method;
  append_le32(header, static_cast<uint32_t>(data.size()));
  append_le32(header, static_cast<uint32_t>(original.size()));
  append_le32(header, unix_time_stamp);
  header.push_back(attribute_archive);
  header.push_back(static_cast<char>(level));
  append_le16(header, lzh_crc16(original));
  header.push_back(os);
  if (level == 3)
    append_le32(header, static_cast<uint32_t>(header.size() + 4 + chain.size()));
  return header + chain;
}

} // namespace

void append_le16(std::string& bytes, uint16_t value) {
  bytes.push_back(static_cast<char>(value & 0xFF));
  bytes.push_back(static_cast<char>(value >> 8));
}

void append_le32(std::string& bytes, uint32_t value) {
  append_le16(bytes, static_cast<uint16_t>(value & 0xFFFF));
  append_le16(bytes, static_cast<uint16_t>(value >> 16));
}

uint32_t reflected_crc(const std::string& bytes, uint32_t polynomial, uint32_t crc) {
  std::array<uint32_t, 256> table{};
  for (uint32_t byte = 0; byte < 256; ++byte) {
    uint32_t entry = byte;
    for (int bit = 0; bit < 8; ++bit)
      entry = entry & 1 ? (entry >> 1) ^ polynomial : entry >> 1;
    table[byte] = entry;
  }
  for (char c : bytes)
    crc = (crc >> 8) ^ table[(crc ^ static_cast<unsigned char>(c)) & 0xFF];
  return crc;
}

uint16_t lzh_crc16(const std::string& bytes) {
  return static_cast<uint16_t>(reflected_crc(bytes, 0xA001, 0));
}

std::string lzh_header(const LzhMember& member) {
  if (member.method.size() != 5 || member.name.size() > 255)
    throw std::invalid_argument("lzh_header: method of 5 bytes and name of 255 at most");
  if (member.level == 0 || member.level == 1)
    return level_0_or_1(member, {}, 'M');
  if (member.level != 2)
    throw std::invalid_argument("lzh_header: level 0, 1 or 2");
  if (member.name.size() > 252)
    throw std::invalid_argument("lzh_header: a level-2 name holds 252 bytes at most");
  // The file name, then the header CRC, computed over the header with its field 0.
  std::string header = level_2_or_3(2, member.method, member.data,
                                    member.unpacked.empty() ? member.data : member.unpacked,
                                    {{0x01, member.name}, {0x00, std::string(2, '\0')}}, 'M');
  const uint16_t crc = lzh_crc16(header);
  const size_t crc_offset = member.name.size() + 30;
  header[crc_offset] = static_cast<char>(crc & 0xFF);
  header[crc_offset + 1] = static_cast<char>(crc >> 8);
  return header;
}

std::string lzh_member(const LzhMember& member) {
  return lzh_header(member) + member.data;
}

std::string lzh_archive(const std::vector<LzhMember>& members, size_t leading, bool closing_zero) {
  std::string archive(leading, 'X');
  for (const LzhMember& member : members)
    archive += lzh_member(member);
  if (closing_zero)
    archive.push_back(0);
  return archive;
}

std::string lzh_extended_member(int level, const std::string& name,
                                const std::vector<LzhExtension>& extensions,
                                const std::string& data, char os, const std::string& method) {
  if (level == 1)
    return level_0_or_1({name, data, 1, method}, extensions, os) + data;
  return level_2_or_3(level, method, data, data, extensions, os) + data;
}

std::string lzh_unix_member(const std::string& name, const std::string& data, uint16_t mode,
                            uint16_t owner, const std::string& method) {
  std::string mode_bytes;
  append_le16(mode_bytes, mode);
  std::string owner_bytes;
  append_le16(owner_bytes, owner);
  append_le16(owner_bytes, owner);
  return lzh_extended_member(2, "", {{0x01, name}, {0x50, mode_bytes}, {0x51, owner_bytes}}, data,
                             'U', method);
}

std::string lzh_level_3_member(const std::string& directory, const std::string& name,
                               const std::string& data) {
  std::vector<LzhExtension> extensions = {{0x01, name}};
  if (!directory.empty())
    extensions.push_back({0x02, directory});
  return lzh_extended_member(3, "", extensions, data);
}
