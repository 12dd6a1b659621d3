#pragma once
// A DEF file as the run reads it, one line or piece at a time: its kind and physical line
// number, the header's kinds as the run's header reader reports them. A reader holds the
// piece at hand and the one after it, so a tool that reads a file this way needs memory
// for its longest line, never for the whole file.
#include <functional>
#include <string>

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

// What reading the file came to: the header's options and the extension table as the run
// has them (filled in as the header's pieces are handed on), and the preparation's fatal
// error.
struct DefReading {
  RunState state;
  FatalError error = FatalError::none;
};

// Takes each piece with the one after it (nothing after the last piece).
using PieceVisitor = std::function<void(const DefPiece& piece, const DefPiece* next)>;

// Reads the DEF file through the run's preparation and header reader, then the body with
// the run's DEF reader, and hands every piece to `visit` in file order as it is read.
// After a format error the pieces are what the header reader read.
void read_def_pieces(DefReading& reading, const std::string& program,
                     const std::string& def_argument, const PieceVisitor& visit);

// A body line that begins a section: '#' or '!' first.
bool is_head(const DefPiece& piece);

// True when the piece's text, its last character removed, is one of the four block markers.
bool is_block_marker(const std::string& text);
