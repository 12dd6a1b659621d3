#include "check/def_layout.h"

#include "def/def_reader.h"
#include "driver/preparation.h"

namespace {

PieceKind piece_kind(HeaderTraceKind kind) {
  switch (kind) {
  case HeaderTraceKind::comment:
    return PieceKind::comment;
  case HeaderTraceKind::header_line:
    return PieceKind::header_line;
  case HeaderTraceKind::extension_line:
    return PieceKind::extension_line;
  case HeaderTraceKind::closing_line:
    return PieceKind::closing_line;
  }
  return PieceKind::body;
}

std::vector<DefSection> cut_sections(const std::vector<DefPiece>& pieces) {
  std::vector<DefSection> sections;
  size_t i = 0;
  while (i < pieces.size() && !is_head(pieces[i]))
    ++i;
  while (i < pieces.size()) {
    DefSection section;
    section.first_head = i;
    while (i < pieces.size() && is_head(pieces[i]))
      ++i;
    section.block_start = i;
    while (i < pieces.size() && !is_head(pieces[i]))
      ++i;
    section.block_end = i;
    sections.push_back(section);
  }
  return sections;
}

} // namespace

void read_def_layout(DefLayout& layout, const std::string& program,
                     const std::string& def_argument) {
  RunState& state = layout.state;
  state.header_trace = [&layout](const HeaderTrace& trace) {
    layout.pieces.push_back({piece_kind(trace.kind), trace.line_number, trace.text,
                             trace.first_entry, trace.entry_count});
  };
  // No archive: the header's archiver keys do not act, and nothing else of the layout
  // depends on the archive.
  layout.error = prepare_run(state, {program, "", def_argument});
  state.header_trace = nullptr;
  if (layout.error == FatalError::none) {
    std::string text;
    while (read_def_line(state.def_file, text))
      layout.pieces.push_back({PieceKind::body, def_line_number(state.def_file), text});
  }
  close_def_file(state.def_file);
  layout.sections = cut_sections(layout.pieces);
}

bool is_head(const DefPiece& piece) {
  return piece.kind == PieceKind::body && is_head_line(piece.text);
}

bool is_block_marker(const std::string& text) {
  return block_marker(without_last_character(text)).edge != MarkerEdge::none;
}
