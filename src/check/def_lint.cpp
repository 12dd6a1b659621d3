#include "check/def_lint.h"

#include "check/reporting.h"
#include "platform/path_text.h"

namespace {

// A line of more than 99 bytes (its line end included) arrives in pieces; a cut that falls
// inside a character leaves half of it on each side. The pieces of the line at hand are
// joined here until a piece of another line comes.
struct LongLine {
  int line_number = 0; // 0 before the first piece
  std::string text;
  std::vector<size_t> cuts; // where one piece ends and the next begins
};

void lint_long_line(const LongLine& long_line, Findings& findings) {
  if (long_line.cuts.empty())
    return;
  const std::string& line = long_line.text;
  warn(findings, long_line.line_number,
       "line is longer than 99 bytes with its line end: the run reads it in pieces of 99 "
       "bytes, each a line of its own");
  const bool utf8 = is_valid_utf8(line);
  const std::vector<bool> second_bytes = sjis_second_byte_map(line);
  for (size_t cut : long_line.cuts) {
    bool inside = utf8 ? (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80 : second_bytes[cut];
    if (inside)
      warn(findings, long_line.line_number,
           "the cut after byte " + std::to_string(cut) + " falls inside a " +
               (utf8 ? "UTF-8" : "Shift-JIS") +
               " character: the piece after it, a line of its own, begins with the rest of "
               "that character");
  }
}

void take_line_piece(LongLine& long_line, const DefPiece& piece, Findings& findings) {
  if (piece.line_number == long_line.line_number) {
    long_line.cuts.push_back(long_line.text.size());
    long_line.text += piece.text;
    return;
  }
  lint_long_line(long_line, findings);
  long_line = {piece.line_number, piece.text, {}};
}

// Some editors save a byte order mark before the first line; the run skips it.
void note_byte_order_mark(const DefReading& reading, Findings& findings) {
  if (reading.state.def_file.had_byte_order_mark)
    add_finding(findings, {1, Severity::note,
                           "the file begins with a UTF-8 byte order mark (EF BB BF), which the run "
                           "skips: those bytes are no text of the file"});
}

// The run removes the last character of a body line, which is a text character when the
// file's last line has no line end. With a section, the last piece is a head or a command
// line of its block.
void lint_last_line_end(const DefPiece& last, Findings& findings) {
  // A piece that a zero byte ended at its start is empty: there is nothing to remove.
  if (last.text.empty() || last.text.back() == '\n' || last.text[0] == '#' || last.text[0] == ';')
    return;
  warn(findings, last.line_number,
       "the last line has no line end: the run removes its last character (" +
           quoted(last.text.substr(last.text.size() - 1)) + ") as it removes a line end");
}

} // namespace

Findings lint_def(DefReading& reading, const std::string& program,
                  const std::string& def_argument) {
  Findings findings;
  HeaderLint header;
  SectionLint sections;
  CommandLint commands;
  LongLine long_line;
  bool section_seen = false;
  int previous_line = 0;
  read_def_pieces(reading, program, def_argument, [&](const DefPiece& piece, const DefPiece* next) {
    PieceAt at{piece, next, previous_line};
    at.head = is_head(piece);
    at.in_block = section_seen && !at.head && piece.kind == PieceKind::body;
    section_seen = section_seen || at.head;
    lint_header_piece(header, reading, at, findings);
    lint_section_piece(sections, reading, at, findings);
    lint_command_piece(commands, at, findings);
    take_line_piece(long_line, piece, findings);
    if (!next && section_seen)
      lint_last_line_end(piece, findings);
    previous_line = piece.line_number;
  });
  finish_header_lint(header, reading, findings);
  finish_command_block(commands, findings);
  note_byte_order_mark(reading, findings);
  lint_long_line(long_line, findings);
  return findings;
}
