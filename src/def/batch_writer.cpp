#include "def/batch_writer.h"

#include "core/text_rules.h"
#include "def/batch_sink.h"
#include "def/def_reader.h"
#include "platform/dos_path.h"

namespace {

bool is_head(const std::string& line) {
  return line[0] == '#' || line[0] == '!';
}

LineInsertions line_insertions(const RunState& state, const std::string& member_name) {
  return {batch_word(state.archive_path),
          batch_word(state.work_dir),
          batch_word(member_name),
          state.archiver,
          state.is_lzh,
          state.is_zip,
          state.silent_mode};
}

// Reads past the lines of a block that does not apply, through its end marker. False
// when the file ends first.
bool skip_block(RunState& state, BlockMarker end_marker) {
  for (;;) {
    if (!read_def_line(state.def_file, state.line))
      return false;
    if (block_marker(without_last_character(state.line)) == end_marker)
      return true;
  }
}

// Handles the command line in `line`. False when the file ended inside a skipped block.
bool handle_command_line(RunState& state, const std::string& member_name) {
  BlockLine line =
      read_block_line(without_last_character(state.line), line_insertions(state, member_name));
  switch (line.kind) {
  case LineKind::block_marker:
    if (line.marker == BlockMarker::lzh_start)
      return !state.is_zip || skip_block(state, BlockMarker::lzh_end);
    if (line.marker == BlockMarker::zip_start)
      return !state.is_lzh || skip_block(state, BlockMarker::zip_end);
    return true;
  case LineKind::passed_over:
    return true;
  case LineKind::delete_command:
    write_delete_command(state, line.text.substr(4));
    return true;
  case LineKind::directory_change:
    write_chdir_commands(state, line.text.substr(3));
    return true;
  case LineKind::command:
    write_batch_line(state, line.text);
    return true;
  }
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
