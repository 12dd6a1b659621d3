#include "interpreter/batch_runner.h"

#include <csignal>
#include <optional>

#include "cycle/reach.h"
#include "cycle/unpacked_links.h"
#include "cycle/work_area.h"
#include "dos_command/blanks.h"
#include "dos_command/interpreter_output.h"
#include "interpreter/batch_expansion.h"
#include "interpreter/command_runner.h"
#include "interpreter/prompt.h"
#include "platform/ascii_case.h"
#include "platform/dos_path.h"
#include "platform/environment.h"
#include "platform/interrupts.h"
#include "platform/standard_streams.h"
#include "platform/terminal.h"
#include "platform/text_files.h"

namespace {

constexpr size_t label_length = 8;

// One line of the innermost batch file.
void run_batch_line(CommandState& state, std::string line) {
  if (!line.empty() && line.back() == '\n')
    line.pop_back();
  std::string text = without_leading_blanks(line);
  if (!text.empty() && text[0] == ':')
    return;
  bool hidden = !text.empty() && text[0] == '@';
  if (hidden)
    text = without_leading_blanks(text.substr(1));
  std::string expanded =
      expand_batch_line(text, state.batches.back().arguments, state.dos_environment);
  // As MS-DOS shows a line it runs: a blank line, the prompt, the line.
  if (state.echo_on && !hidden && !trim_blanks(expanded).empty())
    print_lines("\n" + prompt_text(state.dos_environment) + expanded + "\n");
  run_command_line(state, expanded);
}

// "Terminate batch job (Y/N)?", as MS-DOS asks after Ctrl-C: true for Y, and when no
// answer can be read.
bool terminate_batch_job() {
  print_text("Terminate batch job (Y/N)? ");
  while (true) {
    std::optional<char> key = read_terminal_key(KeySource::standard_input, -1);
    char answer = key ? upper_ascii(std::string(1, *key))[0] : 'Y';
    if (answer == 'Y' || answer == 'N') {
      print_text(std::string(1, answer) + "\n");
      return answer == 'Y';
    }
  }
}

// After a line: an interrupt (Ctrl-C, SIGTERM, SIGHUP) caught meanwhile ends every batch
// file, as EXIT ends one, unless it was Ctrl-C on a terminal and the answer is N.
void respond_to_interrupt(CommandState& state) {
  int signal = take_interrupt();
  if (signal == 0)
    return;
  if (signal == SIGINT && standard_input_is_terminal() && !terminate_batch_job())
    return;
  state.ending_signal = signal;
  state.exit_requested = true;
}

// What an interrupt leaves of the batch file a generation run wrote: its last line, the
// clean-up line, so that the work directory still goes.
void run_cleanup_line(CommandState& state, BatchFrame& frame) {
  std::string line;
  std::string last;
  while (read_text_line(frame.reader, line)) {
    if (!trim_blanks(line).empty())
      last = line;
  }
  if (last.empty())
    return;
  state.exit_requested = false;
  run_batch_line(state, last);
  state.exit_requested = true;
}

// Makes the process's confinement (and so that of the programs it starts) follow the
// innermost batch file: after a batch file starts, is replaced or returns.
void update_confinement(const CommandState& state) {
  if (state.started_confined || (!state.batches.empty() && state.batches.back().confined))
    set_environment_value(confined_variable, "1");
  else
    unset_environment_value(confined_variable);
}

// The batch file a generation run wrote lies beside its work directory, with ".bat".
bool is_generation_batch(const std::string& host_path) {
  std::optional<std::string> work_dir = environment_lookup(work_dir_variable);
  if (!work_dir || work_dir->empty())
    return false;
  HostPath batch = translate_path(*work_dir + ".bat");
  return batch.valid && batch.device == DosDevice::none && batch.path == host_path;
}

// A label's name as the label line or GOTO writes it: up to a blank, cut to 8 characters.
std::string label_name(const std::string& text) {
  std::string name = text.substr(0, text.find_first_of(" \t\n"));
  return name.substr(0, label_length);
}

// Chaining: the innermost batch file is replaced by the one named.
void replace_innermost(CommandState& state, const std::string& host_path,
                       const std::vector<std::string>& arguments) {
  BatchFrame& frame = state.batches.back();
  ++frame.jumps;
  close_text_reader(frame.reader);
  frame.host_path = host_path;
  frame.arguments = arguments;
  frame.confined = frame.confined || lies_below_work_directory(host_path);
  update_confinement(state);
  if (!open_text_reader(frame.reader, host_path)) {
    print_message("Batch file missing");
    state.errorlevel = 1;
    frame.ended = true;
  }
}

} // namespace

void run_batch_file(CommandState& state, const std::string& host_path,
                    const std::vector<std::string>& arguments, bool by_call) {
  if (!by_call && !state.batches.empty() && !state.batches.back().generation) {
    replace_innermost(state, host_path, arguments);
    return;
  }
  if (state.batches.size() >= batch_depth_limit) {
    print_message("Batch files nested too deeply (more than " + std::to_string(batch_depth_limit) +
                  " levels): run ended");
    state.abort_code = 255;
    state.exit_requested = true;
    return;
  }
  BatchFrame frame;
  if (!open_text_reader(frame.reader, host_path)) {
    print_message("Batch file missing");
    state.errorlevel = 1;
    return;
  }
  frame.host_path = host_path;
  frame.arguments = arguments;
  frame.caller_echo_on = state.echo_on;
  frame.generation = state.batches.empty() && is_generation_batch(host_path);
  frame.confined = (!state.batches.empty() && state.batches.back().confined) ||
                   lies_below_work_directory(host_path);
  state.batches.push_back(std::move(frame));
  update_confinement(state);
  // Its lines nest from the start again; the caller's line goes on as it was.
  const size_t caller_nesting = state.line_nesting;
  const bool caller_line_ended = state.line_ended;
  state.line_nesting = 0;
  size_t index = state.batches.size() - 1;
  std::string line;
  while (!state.exit_requested && !state.batches[index].ended &&
         read_text_line(state.batches[index].reader, line)) {
    run_batch_line(state, line);
    respond_to_interrupt(state);
  }
  if (state.ending_signal != 0 && state.batches[index].generation)
    run_cleanup_line(state, state.batches[index]);
  state.line_nesting = caller_nesting;
  state.line_ended = caller_line_ended;
  close_text_reader(state.batches[index].reader);
  state.echo_on = state.batches[index].caller_echo_on;
  state.batches.pop_back();
  update_confinement(state);
  // What a generation batch file started cannot end it: its clean-up line still runs (after
  // an interrupt, only that line).
  if (!state.batches.empty() && state.batches.back().generation && state.ending_signal == 0)
    state.exit_requested = false;
}

bool go_to_label(CommandState& state, const std::string& label) {
  BatchFrame& frame = state.batches.back();
  ++frame.jumps;
  rewind_text_reader(frame.reader);
  std::string wanted = label_name(label);
  std::string line;
  while (read_text_line(frame.reader, line)) {
    std::string text = without_leading_blanks(line);
    if (!text.empty() && text[0] == ':' && equals_ignoring_case(label_name(text.substr(1)), wanted))
      return true;
  }
  frame.ended = true;
  return false;
}

void shift_arguments(CommandState& state) {
  if (state.batches.empty())
    return;
  std::vector<std::string>& arguments = state.batches.back().arguments;
  if (!arguments.empty())
    arguments.erase(arguments.begin());
}
