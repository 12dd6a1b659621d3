#include "support/lzh_builder.h"

#include <stdexcept>

namespace {

constexpr uint32_t dos_time_stamp = 0x3C210000;  // 2010-01-01 00:00:00, date high
constexpr uint32_t unix_time_stamp = 1262304000; // the same moment
constexpr char attribute_archive = 0x20;

std::string level_0_or_1(const LzhMember& member) {
  const size_t n = member.name.size();
  std::string header;
  header.push_back(static_cast<char>(member.level == 0 ? n + 22 : n + 25));
  header.push_back(0); // checksum, set below
  header += member.method;
  append_le32(header, static_cast<uint32_t>(member.data.size()));
  append_le32(header, static_cast<uint32_t>(member.data.size()));
  append_le32(header, dos_time_stamp);
  header.push_back(attribute_archive);
  header.push_back(static_cast<char>(member.level));
  header.push_back(static_cast<char>(n));
  header += member.name;
  append_le16(header, lzh_crc16(member.data));
  if (member.level == 1) {
    header.push_back('M');
    append_le16(header, 0);
  }
  unsigned checksum = 0;
  for (size_t i = 2; i < header.size(); ++i)
    checksum += static_cast<unsigned char>(header[i]);
  header[1] = static_cast<char>(checksum);
  return header;
}

std::string level_2(const LzhMember& member, uint32_t time_stamp) {
  const size_t n = member.name.size();
  std::string header;
  append_le16(header, static_cast<uint16_t>(n + 34));
  header += member.method;
  append_le32(header, static_cast<uint32_t>(member.data.size()));
  append_le32(header, static_cast<uint32_t>(member.data.size()));
  append_le32(header, time_stamp);
  header.push_back(attribute_archive);
  header.push_back(2);
  append_le16(header, lzh_crc16(member.data));
  header.push_back('M');
  append_le16(header, static_cast<uint16_t>(n + 3));
  header.push_back(0x01);
  header += member.name;
  append_le16(header, 5);
  header.push_back(0x00);
  const size_t crc_offset = header.size();
  append_le16(header, 0); // header CRC, computed over the header with this field 0
  append_le16(header, 0);
  const uint16_t crc = lzh_crc16(header);
  header[crc_offset] = static_cast<char>(crc & 0xFF);
  header[crc_offset + 1] = static_cast<char>(crc >> 8);
  return header;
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

uint16_t lzh_crc16(const std::string& bytes) {
  uint16_t crc = 0;
  for (char c : bytes) {
    crc ^= static_cast<unsigned char>(c);
    for (int bit = 0; bit < 8; ++bit)
      crc =
          (crc & 1) ? static_cast<uint16_t>((crc >> 1) ^ 0xA001) : static_cast<uint16_t>(crc >> 1);
  }
  return crc;
}

std::string lzh_header(const LzhMember& member) {
  if (member.method.size() != 5 || member.name.size() > 255)
    throw std::invalid_argument("lzh_header: method of 5 bytes and name of 255 at most");
  if (member.level == 0 || member.level == 1)
    return level_0_or_1(member);
  if (member.level != 2)
    throw std::invalid_argument("lzh_header: level 0, 1 or 2");
  if (member.name.size() > 252)
    throw std::invalid_argument("lzh_header: a level-2 name holds 252 bytes at most");
  uint32_t time_stamp = unix_time_stamp;
  std::string header = level_2(member, time_stamp);
  const size_t crc_high = member.name.size() + 31;
  while (static_cast<unsigned char>(header[crc_high]) == 2)
    header = level_2(member, ++time_stamp);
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

std::string lzh_unix_member(const std::string& name, const std::string& data, uint16_t mode,
                            uint16_t owner, const std::string& method) {
  std::string header = method;
  append_le32(header, static_cast<uint32_t>(data.size()));
  append_le32(header, static_cast<uint32_t>(data.size()));
  append_le32(header, unix_time_stamp);
  header += std::string("\x20\x02", 2);
  append_le16(header, lzh_crc16(data));
  header += 'U';
  append_le16(header, static_cast<uint16_t>(name.size() + 3));
  header += '\x01' + name;
  append_le16(header, 5);
  header += '\x50';
  append_le16(header, mode);
  append_le16(header, 7);
  header += '\x51';
  append_le16(header, owner);
  append_le16(header, owner);
  append_le16(header, 0);
  std::string member;
  append_le16(member, static_cast<uint16_t>(header.size() + 2));
  return member + header + data;
}

std::string lzh_level_3_member(const std::string& directory, const std::string& name,
                               const std::string& data) {
  std::string extensions;
  append_le32(extensions, static_cast<uint32_t>(name.size() + 5));
  extensions += '\x01' + name;
  if (!directory.empty()) {
    append_le32(extensions, static_cast<uint32_t>(directory.size() + 5));
    extensions += '\x02' + directory;
  }
  append_le32(extensions, 0);
  std::string header;
  append_le16(header, 4); // the size of a size field
  header += "-lh0-";
  append_le32(header, static_cast<uint32_t>(data.size()));
  append_le32(header, static_cast<uint32_t>(data.size()));
  append_le32(header, unix_time_stamp);
  header += std::string("\x20\x03", 2);
  append_le16(header, lzh_crc16(data));
  header += 'M';
  append_le32(header, static_cast<uint32_t>(header.size() + 4 + extensions.size()));
  return header + extensions + data;
}
