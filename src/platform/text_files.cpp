#include "platform/text_files.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "platform/files.h"

namespace {

constexpr char ctrl_z = 0x1A;
constexpr size_t buffer_size = 64 * 1024;

// Reads what the file gives next, up to `count` bytes; 0 at the end or on a failure.
size_t read_next(const FileHandle& file, void* into, size_t count) {
  for (;;) {
    ssize_t got = read(file.descriptor(), into, count);
    if (got < 0 && errno == EINTR)
      continue;
    return got < 0 ? 0 : static_cast<size_t>(got);
  }
}

} // namespace

bool open_text_reader(TextReader& reader, const std::string& dos_path) {
  reader = TextReader();
  reader.file = open_dos_file(dos_path, OpenMode::read);
  return reader.file.is_open();
}

namespace {

// Fills the reader's buffer when it is used up. False at the end of the file.
bool fill_text_buffer(TextReader& reader) {
  if (reader.buffer_pos < reader.buffer_used)
    return true;
  reader.buffer.resize(buffer_size);
  reader.buffer_used = read_next(reader.file, reader.buffer.data(), buffer_size);
  reader.buffer_pos = 0;
  if (reader.buffer_used == 0)
    reader.ended = true;
  return reader.buffer_used > 0;
}

} // namespace

bool skip_text_prefix(TextReader& reader, const std::string& prefix) {
  if (!reader.file.is_open() || reader.ended || !fill_text_buffer(reader) ||
      reader.buffer_used - reader.buffer_pos < prefix.size() ||
      prefix.compare(0, prefix.size(), reader.buffer.data() + reader.buffer_pos, prefix.size()) !=
          0)
    return false;
  reader.buffer_pos += prefix.size();
  return true;
}

bool read_text_piece(TextReader& reader, std::string& text, size_t max_length) {
  if (!reader.file.is_open() || reader.ended || max_length == 0 || !fill_text_buffer(reader))
    return false;
  // The text is reused as the piece's buffer, so a line costs no allocation of its own. A
  // piece of CR bytes alone, or one ended at once by Ctrl-Z, is no piece: `saved` keeps the
  // text as it was for that case.
  std::string saved;
  const char first = reader.buffer[reader.buffer_pos];
  if (first == '\r' || first == ctrl_z)
    saved = text;
  text.clear();
  bool line_ended = false;
  while (text.size() < max_length && !line_ended && fill_text_buffer(reader)) {
    // Copy the run of ordinary bytes at once, up to the next byte that matters.
    size_t start = reader.buffer_pos;
    const size_t limit = start + std::min(reader.buffer_used - start, max_length - text.size());
    size_t end = limit;
    for (char special : {'\n', '\r', ctrl_z}) {
      const void* found = std::memchr(reader.buffer.data() + start, special, end - start);
      if (found)
        end = static_cast<size_t>(static_cast<const char*>(found) - reader.buffer.data());
    }
    text.append(reader.buffer.data() + start, end - start);
    reader.buffer_pos = end;
    if (end == limit)
      continue;
    char byte = reader.buffer[reader.buffer_pos++];
    if (byte == ctrl_z) {
      reader.ended = true;
      break;
    }
    if (byte == '\n') {
      text += '\n';
      line_ended = true;
    }
  }
  if (text.empty()) {
    text = std::move(saved);
    return false;
  }
  reader.line_number = reader.next_line;
  if (line_ended)
    ++reader.next_line;
  return true;
}

bool read_text_line(TextReader& reader, std::string& text) {
  return read_text_piece(reader, text, SIZE_MAX);
}

void rewind_text_reader(TextReader& reader) {
  if (!reader.file.is_open())
    return;
  rewind_handle(reader.file);
  reader.buffer_pos = 0;
  reader.buffer_used = 0;
  reader.ended = false;
  reader.line_number = 0;
  reader.next_line = 1;
}

void close_text_reader(TextReader& reader) {
  reader = TextReader();
}

bool create_text_writer(TextWriter& writer, const std::string& dos_path) {
  writer = TextWriter();
  writer.file = open_dos_file(dos_path, OpenMode::write);
  return writer.file.is_open();
}

bool create_new_text_writer(TextWriter& writer, const std::string& dos_path) {
  writer = TextWriter();
  writer.file = create_new_dos_file(dos_path);
  return writer.file.is_open();
}

std::string with_dos_line_ends(const std::string& text) {
  std::string bytes;
  bytes.reserve(text.size() + text.size() / 16);
  for (char c : text) {
    if (c == '\n')
      bytes += '\r';
    bytes += c;
  }
  return bytes;
}

bool write_text(TextWriter& writer, const std::string& text) {
  if (!writer.file.is_open())
    return false;
  bool written = write_all(writer.file, with_dos_line_ends(text));
  writer.failed = writer.failed || !written;
  return written;
}

bool close_text_writer(TextWriter& writer) {
  if (!writer.file.is_open())
    return false;
  bool written = writer.file.close() && !writer.failed;
  writer = TextWriter();
  return written;
}
