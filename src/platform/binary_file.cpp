#include "platform/binary_file.h"

#include <sys/stat.h>
#include <sys/types.h>

#include <algorithm>
#include <cstring>
#include <limits>

#include "platform/file_stream.h"

namespace {

constexpr size_t buffer_size = 64 * 1024;

} // namespace

bool open_binary_reader(BinaryReader& reader, const std::string& dos_path) {
  reader = BinaryReader();
  std::FILE* stream = open_file_stream(dos_path, "rb");
  if (!stream)
    return false;
  reader.stream = stream;
  reader.buffer.resize(buffer_size);
  return true;
}

int refill_and_read_byte(BinaryReader& reader) {
  if (!reader.stream)
    return -1;
  if (reader.buffer_pos >= reader.buffer_used) {
    reader.buffer_start += reader.buffer_used;
    reader.buffer_used = std::fread(reader.buffer.data(), 1, reader.buffer.size(), reader.stream);
    reader.buffer_pos = 0;
    if (reader.buffer_used == 0)
      return -1;
  }
  return reader.buffer[reader.buffer_pos++];
}

void read_binary_line(BinaryReader& reader, size_t max_length, std::string& text) {
  while (max_length > 0) {
    if (reader.buffer_pos >= reader.buffer_used) {
      int byte = refill_and_read_byte(reader);
      if (byte < 0)
        return;
      --reader.buffer_pos; // taken again below, with the bytes after it
    }
    const unsigned char* start = reader.buffer.data() + reader.buffer_pos;
    size_t count = std::min(max_length, reader.buffer_used - reader.buffer_pos);
    const void* line_feed = std::memchr(start, '\n', count);
    if (line_feed)
      count = static_cast<size_t>(static_cast<const unsigned char*>(line_feed) - start) + 1;
    text.append(reinterpret_cast<const char*>(start), count);
    reader.buffer_pos += count;
    max_length -= count;
    if (line_feed)
      return;
  }
}

size_t read_binary_bytes(BinaryReader& reader, void* bytes, size_t count) {
  unsigned char* out = static_cast<unsigned char*>(bytes);
  size_t done = 0;
  while (done < count) {
    if (reader.buffer_pos >= reader.buffer_used) {
      int byte = refill_and_read_byte(reader);
      if (byte < 0)
        break;
      --reader.buffer_pos;
    }
    size_t piece = std::min(count - done, reader.buffer_used - reader.buffer_pos);
    std::memcpy(out + done, reader.buffer.data() + reader.buffer_pos, piece);
    reader.buffer_pos += piece;
    done += piece;
  }
  return done;
}

void skip_binary_bytes(BinaryReader& reader, size_t count) {
  if (reader.buffer_used - reader.buffer_pos >= count)
    reader.buffer_pos += count;
  else
    seek_binary_reader(reader, reader.buffer_start + reader.buffer_pos + count);
}

void seek_binary_reader(BinaryReader& reader, uint64_t offset) {
  if (!reader.stream)
    return;
  if (offset >= reader.buffer_start && offset - reader.buffer_start < reader.buffer_used) {
    reader.buffer_pos = static_cast<size_t>(offset - reader.buffer_start);
    return;
  }
  reader.buffer_start = offset;
  reader.buffer_used = 0;
  reader.buffer_pos = 0;
  std::clearerr(reader.stream);
  // An offset beyond what the host can seek to lies beyond the end: reads give -1.
  if (offset > static_cast<uint64_t>(std::numeric_limits<off_t>::max()))
    fseeko(reader.stream, 0, SEEK_END);
  else
    fseeko(reader.stream, static_cast<off_t>(offset), SEEK_SET);
}

uint64_t binary_file_size(const BinaryReader& reader) {
  struct stat info;
  if (!reader.stream || fstat(fileno(reader.stream), &info) != 0 || info.st_size < 0)
    return 0;
  return static_cast<uint64_t>(info.st_size);
}

bool read_binary_range(BinaryReader& reader, uint64_t offset, size_t count, std::string& bytes) {
  bytes.clear();
  if (!reader.stream || offset > static_cast<uint64_t>(std::numeric_limits<off_t>::max()))
    return false;
  reader.buffer_start = offset + count;
  reader.buffer_used = 0;
  reader.buffer_pos = 0;
  std::clearerr(reader.stream);
  if (fseeko(reader.stream, static_cast<off_t>(offset), SEEK_SET) != 0)
    return false;
  bytes.resize(count);
  size_t got = std::fread(bytes.data(), 1, count, reader.stream);
  bytes.resize(got);
  return got == count;
}

void close_binary_reader(BinaryReader& reader) {
  if (reader.stream)
    std::fclose(reader.stream);
  reader = BinaryReader();
}
