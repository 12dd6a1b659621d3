#include "platform/text_file.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/file_stream.h"

namespace {

constexpr char ctrl_z = 0x1A;
constexpr size_t buffer_size = 64 * 1024;

} // namespace

bool open_text_reader(TextReader& reader, const std::string& dos_path) {
  reader = TextReader();
  reader.stream = open_file_stream(dos_path, "rb");
  return reader.stream != nullptr;
}

bool read_text_piece(TextReader& reader, std::string& text, size_t max_length) {
  if (!reader.stream || reader.ended)
    return false;
  std::string piece;
  bool line_ended = false;
  while (piece.size() < max_length && !line_ended) {
    if (reader.buffer_pos == reader.buffer_used) {
      reader.buffer.resize(buffer_size);
      reader.buffer_used = std::fread(reader.buffer.data(), 1, buffer_size, reader.stream);
      reader.buffer_pos = 0;
      if (reader.buffer_used == 0) {
        reader.ended = true;
        break;
      }
    }
    // Copy the run of ordinary bytes at once, up to the next byte that matters.
    size_t start = reader.buffer_pos;
    const size_t limit = start + std::min(reader.buffer_used - start, max_length - piece.size());
    size_t end = limit;
    for (char special : {'\n', '\r', ctrl_z}) {
      const void* found = std::memchr(reader.buffer.data() + start, special, end - start);
      if (found)
        end = static_cast<size_t>(static_cast<const char*>(found) - reader.buffer.data());
    }
    piece.append(reader.buffer.data() + start, end - start);
    reader.buffer_pos = end;
    if (end == limit)
      continue;
    char byte = reader.buffer[reader.buffer_pos++];
    if (byte == ctrl_z) {
      reader.ended = true;
      break;
    }
    if (byte == '\n') {
      piece += '\n';
      line_ended = true;
    }
  }
  if (piece.empty())
    return false;
  text = std::move(piece);
  reader.line_number = reader.next_line;
  if (line_ended)
    ++reader.next_line;
  return true;
}

bool read_text_line(TextReader& reader, std::string& text) {
  return read_text_piece(reader, text, SIZE_MAX);
}

void rewind_text_reader(TextReader& reader) {
  if (!reader.stream)
    return;
  std::rewind(reader.stream);
  reader.buffer_pos = 0;
  reader.buffer_used = 0;
  reader.ended = false;
  reader.line_number = 0;
  reader.next_line = 1;
}

void close_text_reader(TextReader& reader) {
  if (reader.stream)
    std::fclose(reader.stream);
  reader = TextReader();
}

bool create_text_writer(TextWriter& writer, const std::string& dos_path) {
  writer = TextWriter();
  writer.stream = open_file_stream(dos_path, "wb");
  return writer.stream != nullptr;
}

bool create_new_text_writer(TextWriter& writer, const std::string& dos_path) {
  writer = TextWriter();
  writer.stream = create_new_file_stream(dos_path);
  return writer.stream != nullptr;
}

bool write_text(TextWriter& writer, const std::string& text) {
  if (!writer.stream)
    return false;
  std::string bytes;
  bytes.reserve(text.size());
  for (char c : text) {
    if (c == '\n')
      bytes += '\r';
    bytes += c;
  }
  return std::fwrite(bytes.data(), 1, bytes.size(), writer.stream) == bytes.size();
}

bool close_text_writer(TextWriter& writer) {
  if (!writer.stream)
    return false;
  bool written = std::fflush(writer.stream) == 0 && !std::ferror(writer.stream);
  written = std::fclose(writer.stream) == 0 && written;
  writer = TextWriter();
  return written;
}
