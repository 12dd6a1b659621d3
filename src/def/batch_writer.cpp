#include "def/batch_writer.h"

#include <algorithm>

#include "core/text_rules.h"
#include "def/batch_sink.h"
#include "def/def_reader.h"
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

// The texts that MORVIDE itself puts into a command line: the macro values, as written
// into the batch file, and the archiver.
struct InsertedTexts {
  std::string archive_path;
  std::string work_dir;
  std::string member_name;
  std::string archiver;
};

InsertedTexts inserted_texts(const RunState& state, const std::string& member_name) {
  return {batch_word(state.archive_path), batch_word(state.work_dir), batch_word(member_name),
          state.archiver};
}

// The same texts with every blank made '_'. No MS-DOS path or name holds a blank, so on
// MS-DOS "del " and "cd " are only ever found in the DEF file's own text; on the host a
// value such as "c:\dl\model train.lzh" must not turn its line into a delete or a
// directory change either.
InsertedTexts without_blanks(InsertedTexts texts) {
  for (std::string* text :
       {&texts.archive_path, &texts.work_dir, &texts.member_name, &texts.archiver})
    std::replace(text->begin(), text->end(), ' ', '_');
  return texts;
}

// A command line as it is rewritten, with the destination word of its "lha e" form.
struct CommandLine {
  std::string text;
  std::string lha_dest;
};

// "$F", "$T" and "$C" in this order: a later macro sees the text an earlier one put in.
void expand_macros(CommandLine& line, const InsertedTexts& inserted) {
  line.text = replace_each(line.text, "$F", inserted.archive_path);
  line.text = replace_each(line.text, "$T", inserted.work_dir);
  line.text = replace_each(line.text, "$C", inserted.member_name);
}

void append_silent(const RunState& state, CommandLine& line) {
  if (state.silent_mode)
    line.text += " > NUL";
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
void move_destination_word(CommandLine& line) {
  std::string& text = line.text;
  size_t archive_end = word_end(text, 6);
  line.lha_dest.clear();
  if (archive_end < text.size()) {
    size_t start = archive_end + 1;
    line.lha_dest = text.substr(start, word_end(text, start) - start);
  }
  // A '\' that is the second byte of a Shift-JIS character ends no directory.
  const std::string& dest = line.lha_dest;
  if (!dest.empty() && dest.back() == '\\' && is_separator_at(dest, dest.size() - 1))
    text = replace_first(text, dest, "") + " -d " + dest;
}

// Puts the configured archiver in place of "lha" (LZH) or "unzip" and "lha e" (ZIP).
void rewrite_archiver_commands(const RunState& state, CommandLine& line,
                               const std::string& archiver) {
  if (state.is_lzh && contains(line.text, "lha ")) {
    line.text = replace_first(line.text, "lha", archiver);
    append_silent(state, line);
  }
  if (!state.is_zip)
    return;
  if (contains(line.text, "unzip ")) {
    line.text = replace_first(line.text, "unzip", archiver);
    append_silent(state, line);
  }
  if (contains(line.text, "lha e ")) {
    move_destination_word(line);
    line.text = replace_first(line.text, "lha e", archiver);
    append_silent(state, line);
  }
}

// The command line with its macros expanded and its archiver commands rewritten.
CommandLine finished_line(const RunState& state, const InsertedTexts& inserted) {
  CommandLine line{state.line, ""};
  expand_macros(line, inserted);
  rewrite_archiver_commands(state, line, inserted.archiver);
  return line;
}

// A delete command becomes a delete run of MORVIDE, a directory change a drive line and a
// "cd" line; any other line is written as it is. `probe` is the line finished with the
// inserted texts' blanks made '_', in which the two commands are looked for.
void write_command_output(RunState& state, const std::string& probe) {
  std::string lowered = lower_ascii(probe);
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
  InsertedTexts inserted = inserted_texts(state, member_name);
  CommandLine probe = finished_line(state, without_blanks(inserted));
  CommandLine written = finished_line(state, inserted);
  state.line = written.text;
  state.lha_dest = written.lha_dest;
  write_command_output(state, probe.text);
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
  std::string copy = without_leading_spaces(path) + '\\';
  std::string drive = drive_part(copy);
  std::string directory = copy.substr(drive.size());
  if (drive.empty() && copy.size() >= 3 && copy[0] == '"' && copy[2] == ':') {
    // A quoted path (a macro value with a blank): its drive stands inside the quotes.
    drive = copy.substr(1, 2);
    directory = '"' + copy.substr(3);
  }
  directory.pop_back();
  write_batch_line(state, drive);
  write_batch_line(state, "cd " + directory);
}
