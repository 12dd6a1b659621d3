#include "check/def_lint.h"

#include "check/reporting.h"

namespace {

// A line of more than 99 characters (its line end included) arrives in pieces.
void lint_long_lines(const DefLayout& layout, Findings& findings) {
  const std::vector<DefPiece>& pieces = layout.pieces;
  for (size_t i = 1; i < pieces.size(); ++i) {
    if (pieces[i].line_number == pieces[i - 1].line_number &&
        (i < 2 || pieces[i - 2].line_number != pieces[i].line_number))
      warn(findings, pieces[i].line_number,
           "line is longer than 99 characters with its line end: the run reads it in pieces of "
           "99 characters, each a line of its own");
  }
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
  lint_long_lines(layout, findings);
  lint_last_line_end(layout, findings);
  return findings;
}
