#include "def/batch_writer.h"

#include "def/batch_sink.h"
#include "def/def_reader.h"
#include "driver/text_rules.h"
#include "platform/dos_path.h"

namespace {

bool contains(const std::string& text, const std::string& token) {
  return text.find(token) != std::string::npos;
}

bool is_head(const std::string& line) {
  return line[0] == '#' || line[0] == '!';
}

void remove_last_character(std::string& text) {
  if (!text.empty())
    text.pop_back();
}

// Replaces each occurrence of the token, left to right. The search goes on behind the
// text put in, so a value that holds the token, or forms it with what follows, is not
// expanded again.
std::string replace_each(const std::string& source, const std::string& token,
                         const std::string& value) {
  std::string result;
  size_t from = 0;
  for (size_t found; (found = source.find(token, from)) != std::string::npos;
       from = found + token.size())
    result += source.substr(from, found - from) + value;
  return result + source.substr(from);
}

// "$F", "$T" and "$C" in this order: a later macro sees the text an earlier one put in.
void expand_macros(RunState& state, const std::string& member_name) {
  state.line = replace_each(state.line, "$F", batch_word(state.archive_path));
  state.line = replace_each(state.line, "$T", batch_word(state.work_dir));
  state.line = replace_each(state.line, "$C", batch_word(member_name));
}

void append_silent(RunState& state) {
  if (state.silent_mode)
    state.line += " > NUL";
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

// An "lha e ARCHIVE DEST\ ..." line for the ZIP archiver: the destination word moves to
// the end of the line behind " -d ". The archive word starts at index 6.
void move_destination_word(RunState& state) {
  std::string& line = state.line;
  size_t archive_end = word_end(line, 6);
  state.lha_dest.clear();
  if (archive_end < line.size()) {
    size_t start = archive_end + 1;
    state.lha_dest = line.substr(start, word_end(line, start) - start);
  }
  // A '\' that is the second byte of a Shift-JIS character ends no directory.
  const std::string& dest = state.lha_dest;
  if (!dest.empty() && dest.back() == '\\' && is_separator_at(dest, dest.size() - 1))
    line = replace_first(line, state.lha_dest, "") + " -d " + state.lha_dest;
}

// Puts the configured archiver in place of "lha" (LZH) or "unzip" and "lha e" (ZIP).
void rewrite_archiver_commands(RunState& state) {
  if (state.is_lzh && contains(state.line, "lha ")) {
    state.line = replace_first(state.line, "lha", state.archiver);
    append_silent(state);
  }
  if (!state.is_zip)
    return;
  if (contains(state.line, "unzip ")) {
    state.line = replace_first(state.line, "unzip", state.archiver);
    append_silent(state);
  }
  if (contains(state.line, "lha e ")) {
    move_destination_word(state);
    state.line = replace_first(state.line, "lha e", state.archiver);
    append_silent(state);
  }
}

// A delete command becomes a delete run of MORVIDE, a directory change a drive line and a
// "cd" line; any other line is written as it is.
void write_command_output(RunState& state) {
  std::string lowered = lower_ascii(state.line);
  if (contains(lowered, "del "))
    write_delete_command(state, state.line.substr(4));
  else if (contains(lowered, "cd "))
    write_chdir_commands(state, state.line.substr(3));
  else
    write_batch_line(state, state.line);
}

// Reads past the lines of a block that does not apply, through its end marker. False
// when the file ends first.
bool skip_block(RunState& state, const char* end_marker) {
  for (;;) {
    if (!read_def_line(state.def_file, state.line))
      return false;
    remove_last_character(state.line);
    if (equals_ignoring_case(state.line, end_marker))
      return true;
  }
}

// Handles the command line in `line`. False when the file ended inside a skipped block.
bool handle_command_line(RunState& state, const std::string& member_name) {
  remove_last_character(state.line);
  if (equals_ignoring_case(state.line, "/lzhstart"))
    return !state.is_zip || skip_block(state, "/lzhend");
  if (equals_ignoring_case(state.line, "/zipstart"))
    return !state.is_lzh || skip_block(state, "/zipend");
  if (equals_ignoring_case(state.line, "/lzhend") || equals_ignoring_case(state.line, "/zipend"))
    return true;
  if (state.line.empty() || state.line[0] == ';')
    return true;
  expand_macros(state, member_name);
  rewrite_archiver_commands(state);
  write_command_output(state);
  return true;
}

} // namespace

FatalError emit_section(RunState& state, const std::string& member_name) {
  if (!state.batch_file.is_open) {
    if (!open_batch_sink(state))
      return FatalError::temporary_file;
    write_batch_line(state, "@echo off");
  }
  // Heads right behind the chosen one belong to its run and share its block.
  bool more = read_def_line(state.def_file, state.line);
  while (more && is_head(state.line))
    more = read_def_line(state.def_file, state.line);
  while (more && handle_command_line(state, member_name))
    more = read_def_line(state.def_file, state.line) && !is_head(state.line);
  write_chdir_commands(state, batch_text(state.saved_cwd));
  return FatalError::none;
}

std::string replace_first(const std::string& source, const std::string& token,
                          const std::string& replacement) {
  size_t found = source.find(token);
  if (found == std::string::npos)
    return source;
  return source.substr(0, found) + replacement + source.substr(found + token.size());
}

void write_delete_command(RunState& state, const std::string& pattern) {
  write_batch_line(state, "morvide /d " + pattern);
}

void write_chdir_commands(RunState& state, const std::string& path) {
  size_t start = path.find_first_not_of(' ');
  std::string copy = (start == std::string::npos ? std::string() : path.substr(start)) + '\\';
  std::string drive;
  std::string directory = copy;
  if (copy.size() >= 2 && copy[1] == ':') {
    drive = copy.substr(0, 2);
    directory = copy.substr(2);
  } else if (copy.size() >= 3 && copy[0] == '"' && copy[2] == ':') {
    // A quoted path (a macro value with a blank): its drive stands inside the quotes.
    drive = copy.substr(1, 2);
    directory = '"' + copy.substr(3);
  }
  directory.pop_back();
  write_batch_line(state, drive);
  write_batch_line(state, "cd " + directory);
}
