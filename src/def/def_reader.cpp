#include "def/def_reader.h"

namespace {

constexpr size_t def_piece_length = 99;

} // namespace

bool open_def_file(DefReader& reader, const std::string& dos_path) {
  if (!open_text_reader(reader.text, dos_path))
    return false;
  // Some editors save UTF-8 with a byte order mark; those bytes are no Shift-JIS text and
  // would stand before the first line's first character.
  reader.had_byte_order_mark = skip_text_prefix(reader.text, "\xEF\xBB\xBF");
  return true;
}

bool read_def_line(DefReader& reader, std::string& line) {
  if (!read_text_piece(reader.text, line, def_piece_length))
    return false;
  // A zero byte ends a text: the rest of the piece is not part of the line, so no value
  // holds a zero byte that a path would be cut at further on.
  size_t zero = line.find('\0');
  if (zero != std::string::npos)
    line.resize(zero);
  return true;
}

int def_line_number(const DefReader& reader) {
  return reader.text.line_number;
}

void close_def_file(DefReader& reader) {
  close_text_reader(reader.text);
}
