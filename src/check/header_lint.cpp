#include <cctype>

#include "check/def_lint.h"
#include "check/reporting.h"
#include "def/block_line.h"
#include "def/def_header.h"
#include "def/section_selection.h"
#include "platform/ascii_case.h"

namespace {

std::string entry_list(const std::vector<std::string>& entries, int first, int count) {
  std::string list;
  for (int e = first; e < first + count; ++e)
    list += (list.empty() ? "" : ", ") + quoted(entries[e]);
  return list;
}

// The extensions the line's author wrote: the text after '*' split at ','. The first
// extension line as the reader cuts it (lower-cased, spaces removed, last character
// removed); a further one as read, without its line end.
std::vector<std::string> written_extensions(const std::string& text, bool first_line) {
  std::string line = text;
  if (first_line) {
    line = without_last_character(lower_ascii(line));
    remove_spaces(line);
  } else {
    line = without_line_end(line);
  }
  std::vector<std::string> items;
  size_t start = 1;
  for (;;) {
    size_t comma = line.find(',', start);
    items.push_back(
        line.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos)
      return items;
    start = comma + 1;
  }
}

// Text behind the last extension (a comment, say) is not read, and is no mistake.
bool is_trailing_text(const std::string& item) {
  return item.size() > 3 && !std::isalnum(static_cast<unsigned char>(item[3]));
}

void lint_extension_line(const DefReading& reading, const DefPiece& piece, bool first_line,
                         Findings& findings) {
  std::vector<std::string> items = written_extensions(piece.text, first_line);
  std::string declared =
      entry_list(reading.state.extensions.entries, piece.first_entry, piece.entry_count);
  std::vector<std::string> short_items;
  for (const std::string& item : items) {
    if (item.empty()) {
      warn(findings, piece.line_number,
           "a ',' with no extension behind it: the line declares " + declared);
      return;
    }
    if (item.size() < 3)
      short_items.push_back(item);
  }
  if (first_line && !short_items.empty()) {
    std::string listed;
    std::string padded = "*";
    for (const std::string& item : short_items) {
      listed += (listed.empty() ? "" : ", ") + quoted(item);
      padded += (padded.size() > 1 ? "," : "") + item + std::string(3 - item.size(), ' ');
    }
    warn(findings, piece.line_number,
         "extensions shorter than three characters (" + listed +
             ") lose their padding on the first extension line, whose spaces are removed: "
             "the line declares " +
             declared + "; put them on a further extension line, padded with spaces (" +
             quoted(padded) + ")");
    return;
  }
  for (size_t k = 0; k < items.size(); ++k) {
    const std::string& item = items[k];
    if (item.size() == 3 || (k + 1 == items.size() && is_trailing_text(item)))
      continue;
    std::string text = "extension " + quoted(item) + " is not three characters long";
    if (item.size() < 3)
      text +=
          ", and not padded with spaces (" + quoted(item + std::string(3 - item.size(), ' ')) + ")";
    warn(findings, piece.line_number, text + ": the line declares " + declared);
    return;
  }
}

// Two entries that are equal, or equal once a space ends them, count the same members.
void lint_duplicates(const HeaderLint& lint, const DefReading& reading, Findings& findings) {
  const std::vector<std::string>& entries = reading.state.extensions.entries;
  auto entry_line = [&lint](size_t e) {
    return e < lint.entry_lines.size() ? lint.entry_lines[e] : 0;
  };
  for (size_t j = 1; j < entries.size(); ++j) {
    for (size_t i = 0; i < j; ++i) {
      if (equals_ignoring_case(entries[i], entries[j]) ||
          equals_ignoring_case(entry_extension(entries[i]), entry_extension(entries[j]))) {
        warn(findings, entry_line(j),
             "extension " + quoted(entries[j]) + " is declared twice (also " + quoted(entries[i]) +
                 " on line " + std::to_string(entry_line(i)) +
                 "): a member counts for both entries, and a condition names the first");
        break;
      }
    }
  }
}

void lint_format_error(const HeaderLint& lint, Findings& findings) {
  int line_number = lint.last_line == 0 ? 1 : lint.last_line;
  std::string text = lint.any_extension_line
                         ? "the file ends after the extension lines without a closing line: "
                           "the run stops with the DEF format error (put an empty line after "
                           "the extension lines)"
                         : "the file ends before its first extension line: the run stops with "
                           "the DEF format error (a DEF file needs an extension line such as "
                           "\"*exe,com\")";
  add_finding(findings, {line_number, Severity::error, text});
}

std::string capacity_text(const ExtensionTable& table) {
  return "the capacity of " + std::to_string(table.capacity) +
         (table.capacity == 1 ? " entry" : " entries") + " is used up (raise it with \"maxexps=\")";
}

// Lines that look like declarations or heads where the run takes them for something else.
void lint_lost_line(const HeaderLint& lint, const DefReading& reading, const DefPiece& piece,
                    Findings& findings) {
  const ExtensionTable& table = reading.state.extensions;
  char first = piece.text[0];
  if (piece.kind == PieceKind::header_line && is_head_line(piece.text))
    warn(findings, piece.line_number,
         "section head in the header is ignored: sections begin after the extension lines "
         "and their closing line");
  if (piece.kind == PieceKind::closing_line) {
    if (is_head_line(piece.text))
      warn(findings, piece.line_number,
           "section head read as the closing line and dropped: its command lines are "
           "passed over; put an empty line after the extension lines");
    if (first == '*')
      warn(findings, piece.line_number,
           "extension line read as the closing line and dropped: " + capacity_text(table));
  }
  if (piece.kind != PieceKind::body || lint.head_seen || first != '*')
    return;
  warn(findings, piece.line_number,
       static_cast<int>(table.entries.size()) >= table.capacity
           ? "extension line after the extension table is full is passed over, its entries "
             "are not declared: " +
                 capacity_text(table)
           : "extension line after the closing line on line " + std::to_string(lint.closing_line) +
                 " is passed over: its entries are not declared");
}

} // namespace

void lint_header_piece(HeaderLint& lint, const DefReading& reading, const PieceAt& at,
                       Findings& findings) {
  const DefPiece& piece = at.piece;
  lint.head_seen = lint.head_seen || at.head;
  lint.last_line = piece.line_number;
  if (piece.kind == PieceKind::closing_line)
    lint.closing_line = piece.line_number;
  if (piece.kind == PieceKind::extension_line) {
    lint.any_extension_line = true;
    for (int e = piece.first_entry; e < piece.first_entry + piece.entry_count; ++e) {
      if (lint.entry_lines.size() <= static_cast<size_t>(e))
        lint.entry_lines.resize(e + 1, 0);
      lint.entry_lines[e] = piece.line_number;
    }
    // A piece of a line longer than 99 bytes is no line as its author wrote it.
    bool piece_of_long_line = at.previous_line == piece.line_number ||
                              (at.next && at.next->line_number == piece.line_number);
    if (!piece_of_long_line)
      lint_extension_line(reading, piece, lint.first_extension_line, findings);
    lint.first_extension_line = false;
  }
  lint_lost_line(lint, reading, piece, findings);
}

void finish_header_lint(const HeaderLint& lint, const DefReading& reading, Findings& findings) {
  if (reading.error == FatalError::def_format)
    lint_format_error(lint, findings);
  lint_duplicates(lint, reading, findings);
}
