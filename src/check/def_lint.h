#pragma once
// The lint of a DEF file: the pitfalls of the format, each reported at its line. It reads
// the file once, piece by piece, and each check keeps only what the pieces to come need:
// its memory follows the longest line, not the size of the file.
#include <map>
#include <string>
#include <vector>

#include "check/def_layout.h"
#include "check/findings.h"

// Every finding of the file. `reading` tells what the run's preparation came to.
Findings lint_def(DefReading& reading, const std::string& program, const std::string& def_argument);

// A piece where every check sees it.
struct PieceAt {
  const DefPiece& piece;
  const DefPiece* next = nullptr; // the piece after it; nothing at the end of the file
  int previous_line = 0;          // the line number of the piece before it; 0 for the first
  bool head = false;              // a head of a section
  bool in_block = false;          // a command line of a section's block
};

// The header: the format error, extension lines that declare other entries than they
// appear to, entries declared twice, extension lines and heads that are lost.
struct HeaderLint {
  bool first_extension_line = true;
  bool any_extension_line = false;
  std::vector<int> entry_lines; // the line that declared each entry
  int closing_line = 0;
  bool head_seen = false; // the body's first head was read
  int last_line = 0;
};
void lint_header_piece(HeaderLint& lint, const DefReading& reading, const PieceAt& at,
                       Findings& findings);
void finish_header_lint(const HeaderLint& lint, const DefReading& reading, Findings& findings);

// The heads: undeclared terms, operators, heads never tested or never reached, lines that
// split a run of heads.
struct SectionLint {
  int first_condition_line = 0;
  int always_line = 0;     // a "#***" head of an earlier run, which always holds
  int run_always_line = 0; // one of the run of heads at hand
  bool reported_unreachable = false;
  bool in_run = false;    // the piece before was a head
  int last_head_line = 0; // of the run before the block at hand
  // The block after the run of heads, for the check of a run split by lines that hold no
  // command.
  int block_first_line = 0;
  bool block_first_is_comment = false;
  int block_lines = 0;
  bool block_holds_command = false;
};
void lint_section_piece(SectionLint& lint, const DefReading& reading, const PieceAt& at,
                        Findings& findings);

// The command lines: block markers, macros in lower case, archiver commands that the
// writer leaves alone or rewrites elsewhere, misspelt command words.
struct CommandLint {
  struct OpenMarker {
    int first_line = 0;
    int last_line = 0;
    int count = 0;
  };
  // The start markers of the block at hand that no end marker has followed yet, by the
  // marker as written.
  std::map<std::string, OpenMarker> open_markers;
};
void lint_command_piece(CommandLint& lint, const PieceAt& at, Findings& findings);
// The block at hand ends (a head, or the end of the file).
void finish_command_block(CommandLint& lint, Findings& findings);

// The command lines of the section whose head is on `head_line`, as a run for an archive of
// these members would run them: a command word that is neither a built-in, a program of
// ours, a program on PATH, "$C" nor a member (and no misspelling, which the lint reports).
void lint_commands_for_members(const std::string& program, const std::string& def_argument,
                               int head_line, const std::vector<std::string>& members,
                               Findings& findings);
