#include "def/def_reader.h"

namespace {

constexpr size_t def_piece_length = 99;

} // namespace

bool open_def_file(DefReader& reader, const std::string& dos_path) {
  return open_text_reader(reader.text, dos_path);
}

bool read_def_line(DefReader& reader, std::string& line) {
  return read_text_piece(reader.text, line, def_piece_length);
}

int def_line_number(const DefReader& reader) {
  return reader.text.line_number;
}

void close_def_file(DefReader& reader) {
  close_text_reader(reader.text);
}
