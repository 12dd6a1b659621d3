#pragma once
// The central directory of a ZIP archive, read in one pass: the end record (ZIP64 too),
// then every entry's fixed fields and stored name. The reader is bounded by the file: it
// never reads outside it, never trusts a count or size that the bytes cannot hold, and a
// directory that does not parse whole is reported as damaged.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct ZipEntry {
  std::string name; // the stored bytes, whatever their encoding
  uint16_t made_by = 0;
  uint16_t flags = 0; // bit 0: encrypted; bit 11: the name is UTF-8
  uint16_t method = 0;
  uint16_t dos_time = 0;
  uint16_t dos_date = 0;
  uint32_t crc = 0;
  uint64_t compressed_size = 0;
  uint64_t size = 0;
  uint32_t external_attributes = 0;
};

enum class ZipDirectoryStatus { read, not_zip, damaged };

// Reads `count` bytes at `offset` of the archive into `bytes`; false when it cannot.
using ByteRangeReader = std::function<bool(uint64_t offset, size_t count, std::string& bytes)>;

// Hands each entry of the archive of `file_size` bytes that `read` reads to `take`, in
// directory order. The directory is checked whole first: a damaged one hands over none.
// An empty `take` only checks it (the directory is then read once).
// `leading_bytes`, when given, receives how many bytes of other data (a self-extractor's
// program) lie before an archive whose offsets do not count them.
ZipDirectoryStatus read_zip_directory(uint64_t file_size, const ByteRangeReader& read,
                                      const std::function<void(const ZipEntry&)>& take,
                                      uint64_t* leading_bytes = nullptr);

// The same for the archive that a DOS path names. `opened` tells whether it could be opened.
ZipDirectoryStatus read_zip_file_directory(const std::string& dos_path,
                                           const std::function<void(const ZipEntry&)>& take,
                                           bool& opened, uint64_t* leading_bytes = nullptr);

// The message lines for an archive that cannot be opened and for a file that holds no ZIP
// archive, given the archive's name as shown: the same whether it is listed or unpacked.
std::string zip_unopened_message(const std::string& shown_archive);
std::string zip_not_zip_message(const std::string& shown_archive);
