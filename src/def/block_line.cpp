#include "def/block_line.h"

#include <vector>

#include "platform/ascii_case.h"
#include "platform/path_text.h"

namespace {

// A line being finished, with a mark on every byte that an insertion put there.
struct MarkedLine {
  std::string text;
  std::vector<bool> inserted;
};

void replace_with_inserted(MarkedLine& line, size_t at, size_t count, const std::string& value) {
  line.text.replace(at, count, value);
  line.inserted.erase(line.inserted.begin() + at, line.inserted.begin() + at + count);
  line.inserted.insert(line.inserted.begin() + at, value.size(), true);
}

void append(MarkedLine& line, const std::string& text, bool inserted) {
  line.text += text;
  line.inserted.insert(line.inserted.end(), text.size(), inserted);
}

bool contains(const MarkedLine& line, const std::string& token) {
  return line.text.find(token) != std::string::npos;
}

// Replaces every occurrence of the token; true when there was one. The search resumes
// behind the text put in, so a value that holds the token (or makes one with what follows)
// is never expanded again, and the expansion always ends.
bool replace_each(MarkedLine& line, const std::string& token, const std::string& value) {
  bool replaced = false;
  for (size_t found, from = 0; (found = line.text.find(token, from)) != std::string::npos;
       from = found + value.size()) {
    replace_with_inserted(line, found, token.size(), value);
    replaced = true;
  }
  return replaced;
}

// Replaces the first occurrence of the token; returns where it stood.
size_t replace_first(MarkedLine& line, const std::string& token, const std::string& value) {
  size_t found = line.text.find(token);
  if (found != std::string::npos)
    replace_with_inserted(line, found, token.size(), value);
  return found;
}

// Expands the macros in their order. False when a value put in holds a double quote.
bool expand_macros(MarkedLine& line, const LineInsertions& insertions) {
  bool quote = false;
  for (const LineMacro& macro : line_macros) {
    bool replaced = replace_each(line, macro.name, insertions.*macro.value);
    quote = quote || (replaced && macro.value_has_quote && insertions.*macro.value_has_quote);
  }
  return !quote;
}

// Where the word that starts at `from` ends: the first blank at or after it outside
// double quotes, or the end of the line.
size_t word_end(const std::string& line, size_t from) {
  bool quoted = false;
  size_t i = from;
  for (; i < line.size(); ++i) {
    if (line[i] == '"')
      quoted = !quoted;
    else if (line[i] == ' ' && !quoted)
      break;
  }
  return i;
}

// An archiver that takes its destination behind an option ("-d" for ZIP) gets the
// directory word of an "lha e ARCHIVE DEST\ ..." line moved to the end, behind the option.
// The words are counted from the index behind "lha e ", as the line is meant to begin so;
// the text removed is the first occurrence of the directory word, even one inside the
// archive word.
void move_destination_word(MarkedLine& line, const ArchiveKindRule& rule) {
  const std::string& text = line.text;
  size_t archive_end = word_end(text, std::string(rule.foreign_extract_word).size() + 1);
  if (archive_end >= text.size())
    return;
  size_t start = archive_end + 1;
  std::string dest = text.substr(start, word_end(text, start) - start);
  // A '\' that is the second byte of a Shift-JIS character ends no directory.
  if (dest.empty() || dest.back() != '\\' || !is_separator_at(dest, dest.size() - 1))
    return;
  size_t found = text.find(dest);
  std::vector<bool> moved(line.inserted.begin() + found,
                          line.inserted.begin() + found + dest.size());
  replace_with_inserted(line, found, dest.size(), "");
  append(line, rule.destination_option, true);
  line.text += dest;
  line.inserted.insert(line.inserted.end(), moved.begin(), moved.end());
}

void rewrite(MarkedLine& line, LineRewrite& rule, const std::string& token,
             const LineInsertions& insertions) {
  rule.fired = true;
  rule.at = replace_first(line, token, insertions.archiver);
  if (insertions.silent_mode)
    append(line, " > NUL", true);
}

// Puts the archiver in place of the command words of the archive's kinds, in table order
// ("lha" for LZH, then "unzip" and "lha e" for ZIP), each where the line holds the word
// with a blank after it.
void rewrite_archiver_commands(MarkedLine& line, BlockLine& result,
                               const LineInsertions& insertions) {
  for (const ArchiveKindRule& rule : archive_kind_rules) {
    if (!insertions.kinds.has(rule.kind))
      continue;
    std::string word = rule.command_word;
    if (contains(line, word + " "))
      rewrite(line, result.command[kind_index(rule.kind)], word, insertions);
    if (rule.foreign_extract_word == nullptr)
      continue;
    std::string extract = rule.foreign_extract_word;
    if (contains(line, extract + " ")) {
      move_destination_word(line, rule);
      rewrite(line, result.foreign_extract[kind_index(rule.kind)], extract, insertions);
    }
  }
}

// The finished line with every inserted byte hidden, lower-cased: the DEF file's own
// text, in which "del " and "cd " are looked for.
std::string own_text(const MarkedLine& line) {
  std::string own = line.text;
  for (size_t i = 0; i < own.size(); ++i) {
    if (line.inserted[i])
      own[i] = '\0';
  }
  return lower_ascii(own);
}

} // namespace

const std::array<LineMacro, 3> line_macros = {{
    {"$F", &LineInsertions::archive_path, &LineInsertions::archive_path_has_quote},
    {"$T", &LineInsertions::work_dir, &LineInsertions::work_dir_has_quote},
    {"$C", &LineInsertions::member_name, nullptr},
}};

BlockMarker block_marker(const std::string& line) {
  for (const ArchiveKindRule& rule : archive_kind_rules) {
    if (equals_ignoring_case(line, rule.block_start))
      return {MarkerEdge::start, rule.kind};
    if (equals_ignoring_case(line, rule.block_end))
      return {MarkerEdge::end, rule.kind};
  }
  return {};
}

std::string block_marker_name(BlockMarker marker) {
  const ArchiveKindRule& rule = archive_kind_rule(marker.kind);
  switch (marker.edge) {
  case MarkerEdge::start:
    return rule.block_start;
  case MarkerEdge::end:
    return rule.block_end;
  case MarkerEdge::none:
    break;
  }
  return "";
}

BlockMarker end_marker_of(BlockMarker start) {
  if (start.edge != MarkerEdge::start)
    return {};
  return {MarkerEdge::end, start.kind};
}

bool is_head_line(const std::string& line) {
  return line[0] == '#' || line[0] == '!';
}

BlockLine read_block_line(const std::string& line, const LineInsertions& insertions) {
  BlockLine result;
  result.marker = block_marker(line);
  if (result.marker.edge != MarkerEdge::none) {
    result.kind = LineKind::block_marker;
    result.text = line;
    return result;
  }
  if (line.empty() || line[0] == ';') {
    result.kind = LineKind::passed_over;
    result.text = line;
    return result;
  }
  MarkedLine marked{line, std::vector<bool>(line.size(), false)};
  result.unwritable = !expand_macros(marked, insertions);
  rewrite_archiver_commands(marked, result, insertions);
  result.text = marked.text;
  result.inserted = marked.inserted;
  std::string own = own_text(marked);
  result.delete_at = own.find("del ");
  result.chdir_at = own.find("cd ");
  if (result.delete_at != std::string::npos)
    result.kind = LineKind::delete_command;
  else if (result.chdir_at != std::string::npos)
    result.kind = LineKind::directory_change;
  return result;
}

std::string without_last_character(const std::string& text) {
  return text.empty() ? text : text.substr(0, text.size() - 1);
}

std::string replace_first(const std::string& source, const std::string& token,
                          const std::string& replacement) {
  size_t found = source.find(token);
  if (found == std::string::npos)
    return source;
  return source.substr(0, found) + replacement + source.substr(found + token.size());
}
