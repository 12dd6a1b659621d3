#pragma once
// Builds ZIP archives byte by byte, with names as raw bytes (Shift-JIS, control bytes)
// and the flags, methods and attributes that tests need. Data is stored as given: a
// member of another method must bring its own compressed bytes.
#include <cstdint>
#include <string>
#include <vector>

struct ZipMember {
  std::string name;
  std::string data;
  uint16_t flags = 0;               // bit 0: encrypted; bit 11: UTF-8 name
  uint16_t method = 0;              // 0: stored
  uint16_t made_by = 0x0014;        // high byte 0: MS-DOS
  uint32_t external_attributes = 0; // high 16 bits: Unix mode where made_by says Unix
  std::string unpacked = {};        // for compressed data: what it unpacks to (CRC, size)
};

// Local headers and data, the central directory and the end record, behind `leading`.
std::string zip_archive(const std::vector<ZipMember>& members, const std::string& leading = "");

// The offset of the central directory in an archive that zip_archive made.
size_t zip_directory_offset(const std::string& archive);

uint32_t zip_crc32(const std::string& bytes);
