#include <array>
#include <vector>

#include "check/command_words.h"
#include "check/def_lint.h"
#include "check/reporting.h"
#include "cycle/archive_kinds.h"
#include "dos_command/blanks.h"
#include "platform/ascii_case.h"

namespace {

// A start marker whose end marker does not follow in its block: the text of its finding.
std::string open_marker_text(const std::string& line) {
  BlockMarker end_marker = end_marker_of(block_marker(line));
  std::string end_name = block_marker_name(end_marker);
  std::string kind;
  for (const ArchiveKindRule& rule : archive_kind_rules) {
    if (rule.kind != end_marker.kind)
      kind += (kind.empty() ? "" : " or ") + std::string(rule.an_archive);
  }
  return quoted(line) + " has no " + quoted(end_name) + " in its section: for " + kind +
         " every line after it is skipped, heads included, up to a " + quoted(end_name) +
         " or the end of the file";
}

// A block marker: an end marker closes every start marker of its kind before it in the
// block; a start marker stays open until then.
void note_block_marker(CommandLint& lint, const DefPiece& piece) {
  std::string line = without_last_character(piece.text);
  BlockMarker marker = block_marker(line);
  if (marker.edge == MarkerEdge::end) {
    std::erase_if(lint.open_markers, [marker](const auto& open) {
      return end_marker_of(block_marker(open.first)) == marker;
    });
    return;
  }
  CommandLint::OpenMarker& open = lint.open_markers[line];
  if (open.count++ == 0)
    open.first_line = piece.line_number;
  open.last_line = piece.line_number;
}

void lint_marker_blanks(const DefPiece& piece, Findings& findings) {
  std::string line = without_last_character(piece.text);
  std::string trimmed = without_trailing_blanks(line);
  if (trimmed.size() == line.size() || !is_block_marker(trimmed + "\n"))
    return;
  warn(findings, piece.line_number,
       quoted(line) + " with blanks after it is no block marker: it is written to the batch "
                      "file as a command line");
}

void lint_macros(const DefPiece& piece, const std::string& line, Findings& findings) {
  for (const LineMacro& macro : line_macros) {
    std::string lower = lower_ascii(macro.name);
    if (line.find(lower) == std::string::npos)
      continue;
    warn(findings, piece.line_number,
         quoted(lower) + " is no macro: macros are written in upper case (" + quoted(macro.name) +
             ")");
  }
}

// The name of the program that a word runs, lower-cased: without its directory and without
// ".exe" or ".com".
std::string program_name(const std::string& word) {
  std::string name = lower_ascii(word.substr(word.find_last_of("\\/:") + 1));
  if (name.ends_with(".exe") || name.ends_with(".com"))
    name.resize(name.size() - 4);
  return name;
}

std::string inside_text(const std::string& command, const std::string& word) {
  return "the writer puts the archiver in place of the " + quoted(command) + " inside " +
         quoted(word) + ", and keeps the rest of the word";
}

// True when the line runs the command by that name, followed by a blank ("lha x"); the
// finding then stands at that word.
bool has_command_word(const std::string& line, const std::string& command) {
  for (size_t at = line.find(command + " "); at != std::string::npos;
       at = line.find(command + " ", at + 1)) {
    if (at == 0 || is_blank(line[at - 1]) || line[at - 1] == '@')
      return true;
  }
  return false;
}

// The writer's rewriting of each kind's command word ("lha", "unzip"), as it reads the
// line for an archive of that kind alone; by kind_index.
using ArchiverRewrites = std::array<LineRewrite, archive_kind_count>;

// The kind whose command word the program name is; false for none.
bool kind_of_command(const std::string& name, ArchiveKind& kind) {
  for (const ArchiveKindRule& rule : archive_kind_rules) {
    if (name == rule.command_word) {
      kind = rule.kind;
      return true;
    }
  }
  return false;
}

// A word of another program that holds the line's first "lha" or "unzip" ("pkunzip",
// "gunzip"): the writer puts the archiver there when the line holds "lha " ("unzip ").
void lint_command_inside_word(const DefPiece& piece, const std::string& line,
                              const ArchiverRewrites& rewrites, size_t start,
                              const std::string& word, Findings& findings) {
  for (const ArchiveKindRule& rule : archive_kind_rules) {
    const LineRewrite& rewrite = rewrites[kind_index(rule.kind)];
    if (rewrite.fired && rewrite.at >= start && rewrite.at < start + word.size() &&
        !has_command_word(line, rule.command_word))
      warn(findings, piece.line_number, inside_text(rule.command_word, word));
  }
}

// The writer puts the configured archiver in place of the line's first "lha" (or "unzip")
// when the line holds "lha " ("unzip "), written so, followed by a blank.
void lint_archiver_word(const DefPiece& piece, const std::string& line,
                        const ArchiverRewrites& rewrites, size_t start, const std::string& word,
                        Findings& findings) {
  std::string command = program_name(word);
  ArchiveKind kind = ArchiveKind::lzh;
  if (!kind_of_command(command, kind)) {
    lint_command_inside_word(piece, line, rewrites, start, word, findings);
    return;
  }
  size_t end = start + word.size();
  bool blank_after = end < line.size() && line[end] == ' ';
  size_t first = rewrites[kind_index(kind)].at;
  bool rewritten = rewrites[kind_index(kind)].fired;
  if (word == command && blank_after && first == start)
    return;
  std::string text;
  if (word == command && blank_after)
    text = "the writer puts the archiver in place of the first " + quoted(command) +
           " of the line, at column " + std::to_string(first + 1) + ", not in place of this one";
  else if (rewritten && first >= start && first < end)
    text = inside_text(command, word);
  else
    text = quoted(word) + " is not rewritten for the configured archiver: the writer rewrites " +
           quoted(command) + " only where it is written in lower case with a blank after it";
  warn(findings, piece.line_number, text);
}

void lint_archiver_words(const DefPiece& piece, const std::string& line,
                         const ArchiverRewrites& rewrites, Findings& findings) {
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && is_blank(line[i]))
      ++i;
    size_t start = i;
    while (i < line.size() && !is_blank(line[i]))
      ++i;
    if (start < line.size() && line[start] == '@')
      ++start;
    if (start < i)
      lint_archiver_word(piece, line, rewrites, start, line.substr(start, i - start), findings);
  }
}

// The writer takes a line whose own text holds "del " anywhere, in any case, for a delete
// command and passes on the text from its fifth character; one that holds "cd " for a
// directory change, from its fourth. Only a line that begins so keeps its meaning.
void lint_rewritten_commands(const DefPiece& piece, const BlockLine& line, Findings& findings) {
  if (line.kind == LineKind::delete_command && line.delete_at != 0)
    warn(findings, piece.line_number,
         "\"del \" at column " + std::to_string(line.delete_at + 1) +
             " makes the writer turn the whole line into \"morvide /d \" and the text from its "
             "fifth character on: " +
             quoted("morvide /d " + line.text.substr(4)));
  else if (line.kind == LineKind::directory_change && line.chdir_at != 0)
    warn(findings, piece.line_number,
         "\"cd \" at column " + std::to_string(line.chdir_at + 1) +
             " makes the writer turn the whole line into a drive line and a \"cd\" line made "
             "from the text from its fourth character on");
}

// A command word a letter or two away from a command the interpreter knows, which is
// none itself: "tpye $C" is "Bad command or file name" at run time.
void lint_command_word(const DefPiece& piece, const std::string& line, Findings& findings) {
  std::string word = plain_command_word(line);
  std::string near = near_command(word);
  if (!near.empty())
    warn(findings, piece.line_number,
         quoted(word) + " is neither a built-in nor a program of ours or on PATH: did you mean " +
             near + "?");
}

// What the writer puts into a line, here without an archive: each macro stands for
// itself and the archiver is the command it replaces, so the finished line keeps the
// DEF's own text and columns, and the macros' bytes still count as inserted.
LineInsertions insertions_standing_for_themselves(ArchiveKind kind) {
  LineInsertions insertions;
  for (const LineMacro& macro : line_macros)
    insertions.*macro.value = macro.name;
  insertions.archiver = archive_kind_rule(kind).command_word;
  insertions.kinds.set(kind, true);
  return insertions;
}

} // namespace

void finish_command_block(CommandLint& lint, Findings& findings) {
  for (const auto& [line, open] : lint.open_markers) {
    std::string text = open_marker_text(line);
    warn(findings, open.first_line, text);
    // The markers between the first and the last count as found there too.
    for (int more = 1; more < open.count; ++more)
      warn(findings, open.last_line, text);
  }
  lint.open_markers.clear();
}

void lint_command_piece(CommandLint& lint, const PieceAt& at, Findings& findings) {
  if (at.head)
    finish_command_block(lint, findings);
  if (!at.in_block)
    return;
  const DefPiece& piece = at.piece;
  std::string line = without_last_character(piece.text);
  // The line as read for an archive of each kind alone.
  std::vector<BlockLine> read_for;
  for (const ArchiveKindRule& rule : archive_kind_rules)
    read_for.push_back(read_block_line(line, insertions_standing_for_themselves(rule.kind)));
  const BlockLine& first = read_for.front();
  if (first.kind == LineKind::block_marker) {
    note_block_marker(lint, piece);
    return;
  }
  if (first.kind == LineKind::passed_over)
    return;
  ArchiverRewrites rewrites;
  for (const ArchiveKindRule& rule : archive_kind_rules)
    rewrites[kind_index(rule.kind)] =
        read_for[kind_index(rule.kind)].command[kind_index(rule.kind)];
  lint_marker_blanks(piece, findings);
  lint_macros(piece, line, findings);
  lint_archiver_words(piece, line, rewrites, findings);
  lint_rewritten_commands(piece, first, findings);
  if (first.kind == LineKind::command)
    lint_command_word(piece, line, findings);
}

void lint_commands_for_members(const std::string& program, const std::string& def_argument,
                               int head_line, const std::vector<std::string>& members,
                               Findings& findings) {
  DefReading reading;
  bool in_run = false;
  bool chosen = false; // the run of heads at hand holds the head on `head_line`
  read_def_pieces(reading, program, def_argument, [&](const DefPiece& piece, const DefPiece*) {
    if (is_head(piece)) {
      chosen = (in_run && chosen) || piece.line_number == head_line;
      in_run = true;
      return;
    }
    in_run = false;
    if (!chosen || piece.kind != PieceKind::body)
      return;
    std::string line = without_last_character(piece.text);
    std::string word = line.empty() || line[0] == ';' ? "" : plain_command_word(line);
    if (word.empty() || known_command(word) || names_member(word, members) ||
        !near_command(word).empty())
      return;
    warn(findings, piece.line_number,
         quoted(word) + " is neither a built-in, a program of ours, a program on PATH nor a "
                        "member of the archive: the interpreter says \"Bad command or file "
                        "name\"");
  });
}
