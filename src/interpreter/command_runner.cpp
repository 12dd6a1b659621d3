#include "interpreter/command_runner.h"

#include <vector>

#include "cycle/reach.h"
#include "cycle/unpacked_links.h"
#include "dos_command/argument_translation.h"
#include "dos_command/blanks.h"
#include "dos_command/command_line.h"
#include "dos_command/dos_words.h"
#include "dos_command/interpreter_output.h"
#include "dos_machine/dos_machine.h"
#include "interpreter/batch_runner.h"
#include "interpreter/builtin_directories.h"
#include "interpreter/builtins.h"
#include "interpreter/dos_devices.h"
#include "interpreter/file_patterns.h"
#include "interpreter/program_lookup.h"
#include "platform/ascii_case.h"
#include "platform/console.h"
#include "platform/dos_path.h"
#include "platform/drives.h"
#include "platform/environment.h"
#include "platform/host_files.h"
#include "platform/process.h"
#include "platform/standard_streams.h"

namespace {

constexpr int standard_input = 0;
constexpr int standard_output = 1;

// Opens a redirection's file. Nothing to do for CON (the interpreter's own stream);
// false when the file cannot be opened, and for output that would go through a link.
bool open_redirection(const std::string& target, OpenMode mode, FileHandle& file) {
  HostPath host = translate_path(target);
  if (!host.valid)
    return false;
  if (host.device == DosDevice::console)
    return true;
  note_missing_device(host.device, mode != OpenMode::read);
  // Nothing is written through an unpacked link, and no file is named with a wildcard.
  if (mode != OpenMode::read && host.device == DosDevice::none &&
      (passes_through_unpacked_link(target) || has_wildcards(split_dos_name(target).name)))
    return false;
  file = open_host_file(host.path, mode);
  return file.is_open();
}

// One part of a pipeline, its input and output from the pipe (not open: the interpreter's
// own) unless its redirections name others.
void run_segment(CommandState& state, const std::string& segment, const FileHandle& pipe_input,
                 const FileHandle& pipe_output) {
  ParsedSegment parsed = parse_redirections(segment);
  if (!parsed.valid) {
    print_message("Syntax error");
    return;
  }
  if ((parsed.input && outside_reach(*parsed.input)) ||
      (parsed.output && outside_reach(*parsed.output)))
    return;
  FileHandle opened_input;
  FileHandle opened_output;
  if (parsed.input && !open_redirection(*parsed.input, OpenMode::read, opened_input)) {
    print_message("File not found");
    return;
  }
  if (parsed.output &&
      !open_redirection(*parsed.output, parsed.append ? OpenMode::append : OpenMode::write,
                        opened_output)) {
    print_message("File creation error");
    return;
  }
  const FileHandle& input = parsed.input ? opened_input : pipe_input;
  const FileHandle& output = parsed.output ? opened_output : pipe_output;
  StreamRedirection input_redirection;
  StreamRedirection output_redirection;
  bool redirected =
      (!input.is_open() || redirect_stream(input_redirection, standard_input, input)) &&
      (!output.is_open() || redirect_stream(output_redirection, standard_output, output));
  if (redirected) {
    // The MS-DOS programs it starts read what this segment's '<' or pipe gives.
    bool outer_redirected = state.input_redirected;
    std::string outer_file = state.input_file;
    if (input.is_open()) {
      state.input_redirected = true;
      state.input_file = parsed.input ? translate_path(*parsed.input).path : "";
    }
    run_simple_command(state, parsed.text);
    state.input_redirected = outer_redirected;
    state.input_file = outer_file;
  } else
    print_message("File creation error");
  restore_stream(output_redirection);
  restore_stream(input_redirection);
}

void run_pipeline(CommandState& state, const std::vector<std::string>& segments) {
  FileHandle previous;
  for (size_t i = 0; i < segments.size() && !state.exit_requested && !state.line_ended; ++i) {
    FileHandle next;
    if (i + 1 < segments.size()) {
      next = create_temporary_handle();
      if (!next.is_open()) {
        print_message("Intermediate file error during pipe");
        break;
      }
    }
    run_segment(state, segments[i], previous, next);
    previous = std::move(next);
    rewind_handle(previous);
  }
}

void run_program(CommandState& state, const FoundProgram& program, const CommandName& command,
                 bool by_call) {
  // A confined batch file runs batch files and MS-DOS programs within its reach and the
  // programs of ours; no host program (below).
  if (reach_is_confined() && !program.is_ours && !within_reach(program.host_path)) {
    print_message("Access denied");
    state.errorlevel = 1;
    return;
  }
  if (program.kind == ProgramKind::dos_program) {
    DosProgramRun run;
    run.host_path = program.host_path;
    run.name = command.name;
    run.argument = trim_blanks(command.argument);
    run.dos_environment = state.dos_environment.entries;
    run.input_redirected = state.input_redirected;
    run.input_file = state.input_file;
    state.errorlevel = run_dos_program(run, state.dos_machine);
    return;
  }
  if (program.kind == ProgramKind::batch_file) {
    std::vector<std::string> arguments = {command.name};
    for (const std::string& word : split_parameters(command.argument))
      arguments.push_back(word);
    run_batch_file(state, program.host_path, arguments, by_call);
    return;
  }
  // An archive's members run only as MS-DOS programs, inside the machine.
  if (lies_below_work_directory(program.host_path)) {
    print_message(shown_name(command.name) +
                  ": a host program unpacked from the archive is not started");
    state.errorlevel = 1;
    return;
  }
  if (reach_is_confined() && !program.is_ours) {
    print_message("Access denied");
    state.errorlevel = 1;
    return;
  }
  std::vector<std::string> words = split_words(command.argument);
  if (reach_is_confined() && refused_within_reach(program.host_path, words)) {
    state.errorlevel = 1;
    return;
  }
  HostProgramRun run;
  run.host_path = program.host_path;
  run.arguments = {program.host_path};
  for (const std::string& word : words)
    run.arguments.push_back(program.is_ours ? word : host_argument(word));
  set_environment_value("MORVIDE_DRIVE", drive_letter(current_drive()));
  int exit_code = run_host_program(run);
  if (exit_code < 0) {
    print_message("Bad command or file name");
    exit_code = 1;
  }
  state.errorlevel = exit_code;
}

} // namespace

void run_command_line(CommandState& state, const std::string& line) {
  std::string text = without_leading_blanks(line);
  while (!text.empty() && text[0] == '@')
    text = without_leading_blanks(text.substr(1));
  if (trim_blanks(text).empty() ||
      equals_ignoring_case(split_command_name(text, is_builtin_name).name, "REM"))
    return;
  state.line_ended = false;
  run_pipeline(state, split_pipeline(text));
}

void run_simple_command(CommandState& state, const std::string& text, bool by_call) {
  // Trailing blanks stay: ECHO and SET keep them in their text.
  std::string command_text = without_leading_blanks(text);
  if (trim_blanks(command_text).empty())
    return;
  int drive = drive_alone(trim_blanks(command_text));
  if (drive >= 0) {
    run_drive_change(state, drive);
    return;
  }
  CommandName command = split_command_name(command_text, is_builtin_name);
  if (!command.quoted) {
    if (const Builtin* builtin = find_builtin(command.name)) {
      int result = builtin->function(state, command);
      if (builtin->sets_errorlevel)
        state.errorlevel = result;
      return;
    }
  }
  FoundProgram program = find_program(state, command.name);
  if (program.adapter_dir_missing) {
    if (!state.adapter_dir_reported)
      print_message("mvcommand: " + shown_name(command.name) +
                    " is not run: the directory of MORVIDE's own "
                    "programs, " +
                    state.adapter_dir + ", is missing");
    state.adapter_dir_reported = true;
    state.errorlevel = 1;
    return;
  }
  if (!program.found) {
    print_message("Bad command or file name");
    print_message("mvcommand: " + shown_name(command.name) + ": not found");
    // Nothing ran, so inside a batch file ERRORLEVEL stays as it was (an installer tests it
    // after an optional program); the caller of a line of its own learns of the failure.
    if (state.batches.empty())
      state.errorlevel = 1;
    return;
  }
  run_program(state, program, command, by_call);
}

bool enter_nested_level(CommandState& state) {
  const bool line_full = state.line_nesting >= line_nesting_limit;
  if (line_full || state.total_nesting >= total_nesting_limit) {
    if (!state.line_ended)
      print_message(line_full ? "Commands nested too deeply in one line (more than " +
                                    std::to_string(line_nesting_limit) + " levels): line ended"
                              : "Commands nested too deeply in the lines being run (more than " +
                                    std::to_string(total_nesting_limit) + " levels): line ended");
    state.line_ended = true;
    return false;
  }
  ++state.line_nesting;
  ++state.total_nesting;
  return true;
}

void run_nested_command(CommandState& state, const std::string& text, bool by_call) {
  NestingScope scope(state);
  if (enter_nested_level(state))
    run_simple_command(state, text, by_call);
}
