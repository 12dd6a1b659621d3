#include <cctype>

#include "check/def_lint.h"
#include "check/reporting.h"
#include "def/block_line.h"
#include "def/def_header.h"
#include "def/section_selection.h"
#include "platform/ascii_case.h"

namespace {

bool is_piece_of_long_line(const std::vector<DefPiece>& pieces, size_t i) {
  return (i > 0 && pieces[i - 1].line_number == pieces[i].line_number) ||
         (i + 1 < pieces.size() && pieces[i + 1].line_number == pieces[i].line_number);
}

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

void lint_extension_line(const DefLayout& layout, const DefPiece& piece, bool first_line,
                         Findings& findings) {
  std::vector<std::string> items = written_extensions(piece.text, first_line);
  std::string declared =
      entry_list(layout.state.extensions.entries, piece.first_entry, piece.entry_count);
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
void lint_duplicates(const DefLayout& layout, Findings& findings) {
  const std::vector<std::string>& entries = layout.state.extensions.entries;
  std::vector<int> entry_line(entries.size(), 0);
  for (const DefPiece& piece : layout.pieces) {
    for (int e = piece.first_entry;
         piece.kind == PieceKind::extension_line && e < piece.first_entry + piece.entry_count; ++e)
      entry_line[e] = piece.line_number;
  }
  for (size_t j = 1; j < entries.size(); ++j) {
    for (size_t i = 0; i < j; ++i) {
      if (equals_ignoring_case(entries[i], entries[j]) ||
          equals_ignoring_case(entry_extension(entries[i]), entry_extension(entries[j]))) {
        warn(findings, entry_line[j],
             "extension " + quoted(entries[j]) + " is declared twice (also " + quoted(entries[i]) +
                 " on line " + std::to_string(entry_line[i]) +
                 "): a member counts for both entries, and a condition names the first");
        break;
      }
    }
  }
}

void lint_format_error(const DefLayout& layout, Findings& findings) {
  int line_number = layout.pieces.empty() ? 1 : layout.pieces.back().line_number;
  bool any_extension_line = false;
  for (const DefPiece& piece : layout.pieces)
    any_extension_line = any_extension_line || piece.kind == PieceKind::extension_line;
  std::string text = any_extension_line
                         ? "the file ends after the extension lines without a closing line: "
                           "the run stops with the DEF format error (put an empty line after "
                           "the extension lines)"
                         : "the file ends before its first extension line: the run stops with "
                           "the DEF format error (a DEF file needs an extension line such as "
                           "\"*exe,com\")";
  add_finding(findings, {line_number, Severity::error, text});
}

// Lines that look like declarations or heads where the run takes them for something else.
void lint_lost_lines(const DefLayout& layout, Findings& findings) {
  const ExtensionTable& table = layout.state.extensions;
  const bool capacity_used_up = static_cast<int>(table.entries.size()) >= table.capacity;
  const std::string capacity_text = "the capacity of " + std::to_string(table.capacity) +
                                    (table.capacity == 1 ? " entry" : " entries") +
                                    " is used up (raise it with \"maxexps=\")";
  int closing_line = 0;
  for (const DefPiece& piece : layout.pieces) {
    char first = piece.text[0];
    if (piece.kind == PieceKind::header_line && is_head_line(piece.text))
      warn(findings, piece.line_number,
           "section head in the header is ignored: sections begin after the extension lines "
           "and their closing line");
    if (piece.kind == PieceKind::closing_line) {
      closing_line = piece.line_number;
      if (is_head_line(piece.text))
        warn(findings, piece.line_number,
             "section head read as the closing line and dropped: its command lines are "
             "passed over; put an empty line after the extension lines");
      if (first == '*')
        warn(findings, piece.line_number,
             "extension line read as the closing line and dropped: " + capacity_text);
    }
  }
  for (const DefPiece& piece : layout.pieces) {
    if (is_head(piece))
      break;
    if (piece.kind != PieceKind::body || piece.text[0] != '*')
      continue;
    warn(findings, piece.line_number,
         capacity_used_up
             ? "extension line after the extension table is full is passed over, its entries "
               "are not declared: " +
                   capacity_text
             : "extension line after the closing line on line " + std::to_string(closing_line) +
                   " is passed over: its entries are not declared");
  }
}

} // namespace

void lint_header(const DefLayout& layout, Findings& findings) {
  if (layout.error == FatalError::def_format)
    lint_format_error(layout, findings);
  bool first_line = true;
  for (size_t i = 0; i < layout.pieces.size(); ++i) {
    const DefPiece& piece = layout.pieces[i];
    if (piece.kind != PieceKind::extension_line)
      continue;
    if (!is_piece_of_long_line(layout.pieces, i))
      lint_extension_line(layout, piece, first_line, findings);
    first_line = false;
  }
  lint_duplicates(layout, findings);
  lint_lost_lines(layout, findings);
}
