#include "support/zip_builder.h"

#include "support/lzh_builder.h"

namespace {

constexpr uint16_t dos_time = 0x6000; // 12:00
constexpr uint16_t dos_date = 0x5021; // 2020-01-01

void append_fields(std::string& bytes, const ZipMember& member) {
  append_le16(bytes, 20); // version needed
  append_le16(bytes, member.flags);
  append_le16(bytes, member.method);
  append_le16(bytes, dos_time);
  append_le16(bytes, dos_date);
  const std::string& unpacked = member.method == 0 ? member.data : member.unpacked;
  append_le32(bytes, zip_crc32(unpacked));
  append_le32(bytes, static_cast<uint32_t>(member.data.size()));
  append_le32(bytes, static_cast<uint32_t>(unpacked.size()));
  append_le16(bytes, static_cast<uint16_t>(member.name.size()));
  append_le16(bytes, 0); // extra field
}

} // namespace

uint32_t zip_crc32(const std::string& bytes) {
  return ~reflected_crc(bytes, 0xEDB88320, 0xFFFFFFFF);
}

std::string zip_archive(const std::vector<ZipMember>& members, const std::string& leading) {
  std::string archive = leading;
  std::string directory;
  for (const ZipMember& member : members) {
    uint32_t offset = static_cast<uint32_t>(archive.size());
    append_le32(archive, 0x04034b50);
    append_fields(archive, member);
    archive += member.name + member.data;
    append_le32(directory, 0x02014b50);
    append_le16(directory, member.made_by);
    append_fields(directory, member);
    append_le16(directory, 0); // comment
    append_le16(directory, 0); // disk
    append_le16(directory, 0); // internal attributes
    append_le32(directory, member.external_attributes);
    append_le32(directory, offset);
    directory += member.name;
  }
  uint32_t directory_offset = static_cast<uint32_t>(archive.size());
  archive += directory;
  append_le32(archive, 0x06054b50);
  append_le32(archive, 0); // disk numbers
  append_le16(archive, static_cast<uint16_t>(members.size()));
  append_le16(archive, static_cast<uint16_t>(members.size()));
  append_le32(archive, static_cast<uint32_t>(directory.size()));
  append_le32(archive, directory_offset);
  append_le16(archive, 0);
  return archive;
}

size_t zip_directory_offset(const std::string& archive) {
  size_t end = archive.size() - 22;
  auto byte = [&archive](size_t at) { return static_cast<unsigned char>(archive[at]); };
  return byte(end + 16) | byte(end + 17) << 8 | byte(end + 18) << 16 |
         static_cast<size_t>(byte(end + 19)) << 24;
}
