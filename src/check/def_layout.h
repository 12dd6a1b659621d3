#pragma once
// A DEF file as the run reads it: every line or piece with its kind and physical line
// number, the header's kinds as the run's header reader reports them, and the body cut
// into sections.
#include <string>
#include <vector>

#include "core/fatal_error.h"
#include "core/run_state.h"
#include "def/block_line.h"

enum class PieceKind {
  comment,        // a header comment line
  header_line,    // a line before the first extension line
  extension_line, // declares the entries first_entry to first_entry + entry_count - 1
  closing_line,   // read and dropped after the extension lines
  body,           // every line after the closing line
};

struct DefPiece {
  PieceKind kind = PieceKind::body;
  int line_number = 0;
  std::string text; // as read, its line end included
  int first_entry = 0;
  int entry_count = 0;
};

// A run of heads and the command block after it, as indices into the pieces.
struct DefSection {
  size_t first_head = 0;
  size_t block_start = 0; // the first piece after the heads
  size_t block_end = 0;   // the next section's first head, or the number of pieces
};

struct DefLayout {
  RunState state; // the header's options and the extension table as the run has them
  FatalError error = FatalError::none;
  std::vector<DefPiece> pieces;
  std::vector<DefSection> sections;
};

// Reads the DEF file through the run's preparation and header reader, then the body with
// the run's DEF reader. `error` is the preparation's fatal error; after a format error
// the pieces hold what the header reader read.
void read_def_layout(DefLayout& layout, const std::string& program,
                     const std::string& def_argument);

// A body line that begins a section: '#' or '!' first.
bool is_head(const DefPiece& piece);

// True when the piece's text, its last character removed, is one of the four block markers.
bool is_block_marker(const std::string& text);
