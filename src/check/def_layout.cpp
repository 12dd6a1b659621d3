#include "check/def_layout.h"

#include <optional>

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

// Hands each piece on once the one after it is known.
struct OneAhead {
  const PieceVisitor& visit;
  std::optional<DefPiece> held;

  void take(DefPiece piece) {
    if (held)
      visit(*held, &piece);
    held = std::move(piece);
  }
  void finish() {
    if (held)
      visit(*held, nullptr);
    held.reset();
  }
};

} // namespace

void read_def_pieces(DefReading& reading, const std::string& program,
                     const std::string& def_argument, const PieceVisitor& visit) {
  RunState& state = reading.state;
  OneAhead ahead{visit, std::nullopt};
  state.header_trace = [&ahead](const HeaderTrace& trace) {
    ahead.take({piece_kind(trace.kind), trace.line_number, trace.text, trace.first_entry,
                trace.entry_count});
  };
  // No archive: the header's archiver keys do not act, and nothing else of the lint
  // depends on the archive.
  reading.error = prepare_run(state, {program, "", def_argument});
  state.header_trace = nullptr;
  if (reading.error == FatalError::none) {
    std::string text;
    while (read_def_line(state.def_file, text))
      ahead.take({PieceKind::body, def_line_number(state.def_file), text});
  }
  ahead.finish();
  close_def_file(state.def_file);
}

bool is_head(const DefPiece& piece) {
  return piece.kind == PieceKind::body && is_head_line(piece.text);
}

bool is_block_marker(const std::string& text) {
  return block_marker(without_last_character(text)).edge != MarkerEdge::none;
}
