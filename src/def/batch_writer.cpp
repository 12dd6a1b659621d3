#include "def/batch_writer.h"

#include "core/text_rules.h"
#include "def/batch_sink.h"
#include "def/def_reader.h"
#include "platform/dos_entries.h"

namespace {

LineInsertions line_insertions(const RunState& state, const std::string& member_name) {
  return {batch_word(state.archive_path),
          batch_word(state.work_dir),
          batch_word(member_name),
          state.archiver,
          state.archive_kinds,
          state.silent_mode,
          state.archive_path.find('"') != std::string::npos,
          state.work_dir.find('"') != std::string::npos};
}

// Whether the directory-change argument from `from` on starts, after its blanks, with a
// double quote that MORVIDE put around a value (not one the DEF file wrote).
bool opens_with_value_quote(const BlockLine& line, size_t from) {
  size_t start = line.text.find_first_not_of(' ', from);
  return start != std::string::npos && line.text[start] == '"' && line.inserted[start];
}

// Reads past the lines of a block that does not apply, through its end marker. False
// when the file ends first.
bool skip_block(DefReader& def_file, BlockMarker end_marker) {
  std::string line;
  for (;;) {
    if (!read_def_line(def_file, line))
      return false;
    if (block_marker(without_last_character(line)) == end_marker)
      return true;
  }
}

// Handles one line of the command block. False when the file ended inside a skipped
// block.
bool handle_command_line(RunState& state, const std::string& text,
                         const LineInsertions& insertions) {
  BlockLine line = read_block_line(without_last_character(text), insertions);
  if (line.unwritable) {
    refuse_batch_line(state.batch_file,
                      state.archive_path.find('"') != std::string::npos
                          ? double_quote_cause("the archive path", state.archive_path)
                          : double_quote_cause("the work directory", state.work_dir));
    return true;
  }
  switch (line.kind) {
  case LineKind::block_marker:
    // A block of one kind is skipped through its end marker when the archive path names
    // another kind (naming both skips both).
    if (line.marker.edge == MarkerEdge::start && state.archive_kinds.other_than(line.marker.kind))
      return skip_block(state.def_file, end_marker_of(line.marker));
    return true;
  case LineKind::passed_over:
    return true;
  case LineKind::delete_command:
    write_delete_command(state.batch_file, line.text.substr(4));
    return true;
  case LineKind::directory_change:
    write_chdir_commands(state.batch_file, line.text.substr(3), opens_with_value_quote(line, 3));
    return true;
  case LineKind::command:
    write_batch_line(state.batch_file, line.text);
    return true;
  }
  return true;
}

} // namespace

FatalError emit_section(RunState& state, const std::string& member_name) {
  if (!open_batch_sink(state.batch_file, state.batch_path)) {
    std::string reason = entry_kind(state.batch_path) != EntryKind::none
                             ? "the name is taken"
                             : entry_creation_failure(state.tmp_base);
    return fail(state, FatalError::temporary_file,
                "cannot create the batch file " + named(state.batch_path) +
                    (reason.empty() ? "" : " (" + reason + ")"));
  }
  write_batch_line(state.batch_file, "@echo off");
  const LineInsertions insertions = line_insertions(state, member_name);
  // Heads right behind the chosen one belong to its run and share its block.
  std::string line;
  bool more = read_def_line(state.def_file, line);
  while (more && is_head_line(line))
    more = read_def_line(state.def_file, line);
  while (more && handle_command_line(state, line, insertions))
    more = read_def_line(state.def_file, line) && !is_head_line(line);
  write_chdir_commands(state.batch_file, batch_text(state.saved_cwd), false);
  return FatalError::none;
}

void write_delete_command(BatchSink& sink, const std::string& pattern) {
  write_batch_line(sink, "morvide /d " + pattern);
}

void write_chdir_commands(BatchSink& sink, const std::string& path, bool value_quoted) {
  std::string copy = without_leading_spaces(path) + '\\';
  std::string drive = drive_part(copy);
  std::string directory = copy.substr(drive.size());
  if (value_quoted && drive.empty() && copy.size() >= 3 && copy[2] == ':') {
    // A value MORVIDE quoted keeps its drive inside the quotes; a quote the DEF file wrote
    // is the author's text and stays as written.
    drive = copy.substr(1, 2);
    directory = '"' + copy.substr(3);
  }
  directory.pop_back();
  write_batch_line(sink, drive);
  write_batch_line(sink, "cd " + directory);
}
