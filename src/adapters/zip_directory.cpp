#include "adapters/zip_directory.h"

#include <algorithm>

#include "adapters/little_endian.h"
#include "platform/binary_reader.h"

namespace {

constexpr uint32_t end_signature = 0x06054b50;
constexpr uint32_t zip64_end_signature = 0x06064b50;
constexpr uint32_t zip64_locator_signature = 0x07064b50;
constexpr uint32_t entry_signature = 0x02014b50;
constexpr size_t end_record_size = 22;
constexpr size_t zip64_locator_size = 20;
constexpr size_t zip64_end_record_size = 56;
constexpr size_t entry_fixed_size = 46;
constexpr size_t longest_comment = 0xFFFF;
constexpr uint16_t zip64_extra_id = 0x0001;

uint64_t field(const std::string& bytes, size_t at, size_t width) {
  return little_endian(reinterpret_cast<const uint8_t*>(bytes.data()) + at, width);
}

uint16_t le16(const std::string& bytes, size_t at) {
  return static_cast<uint16_t>(field(bytes, at, 2));
}

uint32_t le32(const std::string& bytes, size_t at) {
  return static_cast<uint32_t>(field(bytes, at, 4));
}

uint64_t le64(const std::string& bytes, size_t at) {
  return field(bytes, at, 8);
}

struct DirectoryPlace {
  uint64_t end_record = 0; // file offset of the end record (or of the ZIP64 one)
  uint64_t offset = 0;
  uint64_t size = 0;
  uint64_t count = 0;
  bool count_is_16_bits = true; // a 16-bit count may have wrapped
};

// The last end record in the file's tail whose comment fits the file.
bool find_end_record(uint64_t file_size, const ByteRangeReader& read, DirectoryPlace& place,
                     std::string& tail, uint64_t& tail_start) {
  if (file_size < end_record_size)
    return false;
  size_t tail_size = static_cast<size_t>(
      std::min<uint64_t>(file_size, end_record_size + longest_comment + zip64_locator_size));
  tail_start = file_size - tail_size;
  if (!read(tail_start, tail_size, tail))
    return false;
  for (size_t at = tail_size - end_record_size + 1; at-- > 0;) {
    if (le32(tail, at) != end_signature)
      continue;
    if (at + end_record_size + le16(tail, at + 20) > tail_size)
      continue;
    place.end_record = tail_start + at;
    place.count = le16(tail, at + 10);
    place.size = le32(tail, at + 12);
    place.offset = le32(tail, at + 16);
    return true;
  }
  return false;
}

// Where the count, size or offset does not fit the end record, a ZIP64 end record holds
// them; its locator lies right before the end record.
bool take_zip64_end_record(const ByteRangeReader& read, const std::string& tail,
                           uint64_t tail_start, DirectoryPlace& place) {
  if (place.count != 0xFFFF && place.size != 0xFFFFFFFF && place.offset != 0xFFFFFFFF)
    return true;
  if (place.end_record < tail_start + zip64_locator_size)
    return true; // no room for a locator: the values are what they say
  size_t locator = static_cast<size_t>(place.end_record - tail_start - zip64_locator_size);
  if (le32(tail, locator) != zip64_locator_signature)
    return true;
  uint64_t record_offset = le64(tail, locator + 8);
  const uint64_t locator_offset = place.end_record - zip64_locator_size;
  if (locator_offset < zip64_end_record_size ||
      record_offset > locator_offset - zip64_end_record_size)
    return false;
  std::string record;
  if (!read(record_offset, zip64_end_record_size, record) || le32(record, 0) != zip64_end_signature)
    return false;
  place.end_record = record_offset;
  place.count = le64(record, 32);
  place.size = le64(record, 40);
  place.offset = le64(record, 48);
  place.count_is_16_bits = false;
  return true;
}

// The values of a ZIP64 extra field that stand in for fields saturated at 0xFFFFFFFF, in
// their order: size, compressed size.
void take_zip64_extra(const std::string& extra, ZipEntry& entry) {
  size_t at = 0;
  while (at + 4 <= extra.size()) {
    uint16_t id = le16(extra, at);
    size_t length = le16(extra, at + 2);
    if (at + 4 + length > extra.size())
      return;
    if (id == zip64_extra_id) {
      size_t field = at + 4;
      const size_t end = field + length;
      for (uint64_t* value : {&entry.size, &entry.compressed_size}) {
        if (*value != 0xFFFFFFFF)
          continue;
        if (field + 8 > end)
          return;
        *value = le64(extra, field);
        field += 8;
      }
      return;
    }
    at += 4 + length;
  }
}

// The bytes of name, extra field and comment that follow an entry's fixed fields.
size_t variable_length(const std::string& window, size_t at) {
  return static_cast<size_t>(le16(window, at + 28)) + le16(window, at + 30) + le16(window, at + 32);
}

ZipEntry entry_at(const std::string& window, size_t at) {
  ZipEntry entry;
  entry.made_by = le16(window, at + 4);
  entry.flags = le16(window, at + 8);
  entry.method = le16(window, at + 10);
  entry.dos_time = le16(window, at + 12);
  entry.dos_date = le16(window, at + 14);
  entry.crc = le32(window, at + 16);
  entry.compressed_size = le32(window, at + 20);
  entry.size = le32(window, at + 24);
  entry.external_attributes = le32(window, at + 38);
  size_t name_length = le16(window, at + 28);
  size_t extra_length = le16(window, at + 30);
  entry.name.assign(window, at + entry_fixed_size, name_length);
  if (entry.size == 0xFFFFFFFF || entry.compressed_size == 0xFFFFFFFF)
    take_zip64_extra(window.substr(at + entry_fixed_size + name_length, extra_length), entry);
  return entry;
}

// The entries of the directory of `size` bytes at `start`, read in windows of the file so
// that a large directory is never held whole.
// With `take` unset it only checks the directory and counts its entries in `found`.
bool parse_entries(const ByteRangeReader& read, uint64_t start, uint64_t size,
                   const std::function<void(const ZipEntry&)>* take, uint64_t& found) {
  found = 0;
  constexpr size_t window_size = 256 * 1024; // more than the largest entry
  std::string window;
  uint64_t window_start = start;
  uint64_t at = start;
  const uint64_t end = start + size;
  while (at < end) {
    size_t offset = static_cast<size_t>(at - window_start);
    if (window.size() - offset < entry_fixed_size ||
        window.size() - offset - entry_fixed_size < variable_length(window, offset)) {
      if (end - at < entry_fixed_size)
        return false;
      if (!read(at, static_cast<size_t>(std::min<uint64_t>(window_size, end - at)), window))
        return false;
      window_start = at;
      offset = 0;
    }
    if (le32(window, offset) != entry_signature)
      return false;
    size_t variable = variable_length(window, offset);
    if (window.size() - offset - entry_fixed_size < variable)
      return false; // runs past the end of the directory
    if (take)
      (*take)(entry_at(window, offset));
    ++found;
    at += entry_fixed_size + variable;
  }
  return true;
}

} // namespace

ZipDirectoryStatus read_zip_directory(uint64_t file_size, const ByteRangeReader& read,
                                      const std::function<void(const ZipEntry&)>& take,
                                      uint64_t* leading_bytes) {
  DirectoryPlace place;
  std::string tail;
  uint64_t tail_start = 0;
  if (!find_end_record(file_size, read, place, tail, tail_start))
    return ZipDirectoryStatus::not_zip;
  if (!take_zip64_end_record(read, tail, tail_start, place) || place.size > place.end_record)
    return ZipDirectoryStatus::damaged;
  // The directory lies right before the end record. An offset that says otherwise comes
  // from an archive behind other data (a self-extractor): the place it lies counts.
  const uint64_t start = place.end_record - place.size;
  if (leading_bytes)
    *leading_bytes = start > place.offset ? start - place.offset : 0;
  // A first pass checks the whole directory, so that a damaged one gives no entries.
  uint64_t found = 0;
  if (!parse_entries(read, start, place.size, nullptr, found))
    return ZipDirectoryStatus::damaged;
  // A writer without ZIP64 may have wrapped a count above 65535.
  if (place.count_is_16_bits ? found % 0x10000 != place.count : found != place.count)
    return ZipDirectoryStatus::damaged;
  if (take)
    parse_entries(read, start, place.size, &take, found);
  return ZipDirectoryStatus::read;
}

ZipDirectoryStatus read_zip_file_directory(const std::string& dos_path,
                                           const std::function<void(const ZipEntry&)>& take,
                                           bool& opened, uint64_t* leading_bytes) {
  BinaryReader reader;
  opened = open_binary_reader(reader, dos_path);
  if (!opened)
    return ZipDirectoryStatus::not_zip;
  ZipDirectoryStatus status = read_zip_directory(
      binary_file_size(reader),
      [&reader](uint64_t offset, size_t count, std::string& bytes) {
        return read_binary_range(reader, offset, count, bytes);
      },
      take, leading_bytes);
  close_binary_reader(reader);
  return status;
}

std::string zip_unopened_message(const std::string& shown_archive) {
  return "unzip: cannot find or open " + shown_archive;
}

std::string zip_not_zip_message(const std::string& shown_archive) {
  return "unzip: " + shown_archive + " is not a ZIP archive";
}
