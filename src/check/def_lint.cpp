#include "check/def_lint.h"

#include "check/reporting.h"
#include "platform/path_text.h"

namespace {

// A line of more than 99 bytes (its line end included) arrives in pieces; a cut that falls
// inside a character leaves half of it on each side.
void lint_long_lines(const DefLayout& layout, Findings& findings) {
  const std::vector<DefPiece>& pieces = layout.pieces;
  for (size_t first = 0, next = 0; first < pieces.size(); first = next) {
    // The pieces of one physical line, and the line whole.
    std::string line = pieces[first].text;
    for (next = first + 1;
         next < pieces.size() && pieces[next].line_number == pieces[first].line_number; ++next)
      line += pieces[next].text;
    if (next == first + 1)
      continue;
    const int line_number = pieces[first].line_number;
    warn(findings, line_number,
         "line is longer than 99 bytes with its line end: the run reads it in pieces of 99 "
         "bytes, each a line of its own");
    const bool utf8 = is_valid_utf8(line);
    const std::vector<bool> second_bytes = sjis_second_byte_map(line);
    size_t cut = 0;
    for (size_t i = first; i + 1 < next; ++i) {
      cut += pieces[i].text.size();
      bool inside =
          utf8 ? (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80 : second_bytes[cut];
      if (inside)
        warn(findings, line_number,
             "the cut after byte " + std::to_string(cut) + " falls inside a " +
                 (utf8 ? "UTF-8" : "Shift-JIS") +
                 " character: the piece after it, a line of its own, begins with the rest of "
                 "that character");
    }
  }
}

// Some editors save a byte order mark before the first line; the run skips it.
void note_byte_order_mark(const DefLayout& layout, Findings& findings) {
  if (layout.state.def_file.had_byte_order_mark)
    add_finding(findings, {1, Severity::note,
                           "the file begins with a UTF-8 byte order mark (EF BB BF), which the run "
                           "skips: those bytes are no text of the file"});
}

// The run removes the last character of a body line, which is a text character when the
// file's last line has no line end.
void lint_last_line_end(const DefLayout& layout, Findings& findings) {
  if (layout.pieces.empty() || layout.sections.empty())
    return;
  // With a section, the last piece is a head or a command line of its block.
  const DefPiece& last = layout.pieces.back();
  // A piece that a zero byte ended at its start is empty: there is nothing to remove.
  if (last.text.empty() || last.text.back() == '\n' || last.text[0] == '#' || last.text[0] == ';')
    return;
  warn(findings, last.line_number,
       "the last line has no line end: the run removes its last character (" +
           quoted(last.text.substr(last.text.size() - 1)) + ") as it removes a line end");
}

} // namespace

Findings lint_def(const DefLayout& layout) {
  Findings findings;
  lint_header(layout, findings);
  lint_sections(layout, findings);
  lint_commands(layout, findings);
  note_byte_order_mark(layout, findings);
  lint_long_lines(layout, findings);
  lint_last_line_end(layout, findings);
  return findings;
}
