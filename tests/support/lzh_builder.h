#pragma once
// Builds LZH archives byte by byte: stored ("-lh0-") members in headers of level 0, 1, 2
// or 3, valid for a full LZH reader (lhasa lists, tests and extracts them). Tests that need
// hostile bytes take the output and change bytes at the header offsets, or append their
// own with append_le16 / append_le32.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct LzhMember {
  std::string name;
  std::string data;
  int level = 0;                // 0, 1 or 2
  std::string method = "-lh0-"; // five bytes; the data is stored as given
  std::string unpacked = {};    // for compressed data: what it unpacks to (CRC, size)
};

// Level 0: header size, checksum, method, compressed and original size, DOS time stamp,
// attribute, level, name length, name, CRC-16 of the data (name length + 24 bytes).
// Level 1: as level 0 up to the CRC-16, then OS 'M' and an extended-header size of 0
// (name length + 27 bytes); the compressed size is the skip size, which covers no
// extended header here.
// Level 2: total header size, method, sizes, Unix time stamp, reserved byte, level,
// CRC-16, OS 'M', the file-name extended header (size name length + 3, type 0x01), then
// the header-CRC extended header (size 5, type 0x00) and a size of 0 (name length + 34
// bytes).
// lhasa takes '\' in a level-0 or level-1 name as a directory separator; a level-2 name
// keeps it (level 2 holds directories in a header of their own, not written here). lhasa
// shows an all-capital level-1 or level-2 name in lower case. A name longer than 233
// (level 0) or 230 bytes (level 1) overflows the one-byte header size: the header is
// broken, and the walk and a full LZH reader both end there.
std::string lzh_header(const LzhMember& member);

// The header followed by the data.
std::string lzh_member(const LzhMember& member);

// The members in order, behind `leading` filler bytes (128 for an archive behind other
// data), closed by a zero byte when `closing_zero` is set.
std::string lzh_archive(const std::vector<LzhMember>& members, size_t leading = 0,
                        bool closing_zero = true);

// An extended header: its type byte and data.
struct LzhExtension {
  uint8_t type = 0;
  std::string data;
};

// A stored member of level 1, 2 or 3 whose extended headers are `extensions`, in the
// order given. Level 1 keeps `name` in its name field (it may be empty) and counts the
// extended headers in its compressed size; levels 2 and 3 ignore `name` and hold only the
// extended headers given (a file name is type 0x01). `os` is the OS byte.
std::string lzh_extended_member(int level, const std::string& name,
                                const std::vector<LzhExtension>& extensions,
                                const std::string& data, char os = 'M',
                                const std::string& method = "-lh0-");

// A level-2 member made on Unix: the file-name, Unix permission (`mode`, type bits
// included) and owner extended headers. Method "-lhd-" with a link mode makes a link.
std::string lzh_unix_member(const std::string& name, const std::string& data, uint16_t mode,
                            uint16_t owner = 0, const std::string& method = "-lh0-");

// A stored level-3 member: 4-byte header sizes, the file name and the directory name (its
// separators 0xFF) in extended headers.
std::string lzh_level_3_member(const std::string& directory, const std::string& name,
                               const std::string& data);

void append_le16(std::string& bytes, uint16_t value);
void append_le32(std::string& bytes, uint32_t value);

// The CRC-16 that LZH uses (polynomial 0xA001, reflected, initial value 0).
uint16_t lzh_crc16(const std::string& bytes);

// A reflected CRC (LZH's CRC-16 and ZIP's CRC-32 alike) of `bytes` from `crc`, a table a
// byte: tests take the CRC of members of 100 MiB.
uint32_t reflected_crc(const std::string& bytes, uint32_t polynomial, uint32_t crc);
