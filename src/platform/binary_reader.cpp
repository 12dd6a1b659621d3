#include "platform/binary_reader.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

#include "platform/files.h"

namespace {

constexpr size_t buffer_size = 64 * 1024;
constexpr size_t first_read_size = 4 * 1024;

// Reads what the file gives, up to `count` bytes at `offset`; 0 at the end or on a
// failure, as a buffered read would end there.
size_t read_at(const FileHandle& file, void* into, size_t count, uint64_t offset) {
  if (!file.is_open() || offset > static_cast<uint64_t>(std::numeric_limits<off_t>::max()))
    return 0;
  for (;;) {
    ssize_t got = pread(file.descriptor(), into, count, static_cast<off_t>(offset));
    if (got < 0 && errno == EINTR)
      continue;
    return got < 0 ? 0 : static_cast<size_t>(got);
  }
}

// Reads at `offset`, filling `count` bytes unless the file ends first.
size_t read_fully_at(const FileHandle& file, char* into, size_t count, uint64_t offset) {
  size_t filled = 0;
  while (filled < count) {
    size_t got = read_at(file, into + filled, count - filled, offset + filled);
    if (got == 0)
      break;
    filled += got;
  }
  return filled;
}

} // namespace

bool open_binary_reader(BinaryReader& reader, const std::string& dos_path) {
  reader = BinaryReader();
  reader.file = open_dos_file(dos_path, OpenMode::read);
  if (!reader.file.is_open())
    return false;
  reader.buffer.resize(buffer_size);
  return true;
}

int refill_and_read_byte(BinaryReader& reader) {
  if (!reader.file.is_open())
    return -1;
  if (reader.buffer_pos >= reader.buffer_used) {
    // Right after opening or a seek, one small block: the member walk seeks over each
    // member's data and reads only its header, so a full buffer there would read most of
    // an archive of large members. Reads that go on sequentially fill the whole buffer.
    const size_t wanted = reader.buffer_used == 0 ? first_read_size : reader.buffer.size();
    reader.buffer_start += reader.buffer_used;
    reader.buffer_used = read_at(reader.file, reader.buffer.data(), wanted, reader.buffer_start);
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
  if (!reader.file.is_open())
    return;
  if (offset >= reader.buffer_start && offset - reader.buffer_start < reader.buffer_used) {
    reader.buffer_pos = static_cast<size_t>(offset - reader.buffer_start);
    return;
  }
  // Reads go on from the offset; one beyond what the host can seek to gives -1.
  reader.buffer_start = offset;
  reader.buffer_used = 0;
  reader.buffer_pos = 0;
}

uint64_t binary_file_size(const BinaryReader& reader) {
  return handle_size(reader.file);
}

bool read_binary_range(BinaryReader& reader, uint64_t offset, size_t count, std::string& bytes) {
  bytes.clear();
  if (!reader.file.is_open() || offset > static_cast<uint64_t>(std::numeric_limits<off_t>::max()))
    return false;
  reader.buffer_start = offset + count;
  reader.buffer_used = 0;
  reader.buffer_pos = 0;
  bytes.resize(count);
  size_t got = read_fully_at(reader.file, bytes.data(), count, offset);
  bytes.resize(got);
  return got == count;
}

void close_binary_reader(BinaryReader& reader) {
  reader = BinaryReader();
}
