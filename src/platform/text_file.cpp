#include "platform/text_file.h"

#include <cstdint>

#include "platform/file_stream.h"

namespace {

constexpr int ctrl_z = 0x1A;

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
  while (piece.size() < max_length) {
    int byte = std::getc(reader.stream);
    if (byte == EOF || byte == ctrl_z) {
      reader.ended = true;
      break;
    }
    if (byte == '\r')
      continue;
    piece += static_cast<char>(byte);
    if (byte == '\n')
      break;
  }
  if (piece.empty())
    return false;
  text = piece;
  reader.line_number = reader.next_line;
  if (piece.back() == '\n')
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
