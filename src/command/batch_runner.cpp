#include "command/batch_runner.h"

#include "command/batch_expansion.h"
#include "command/command_line.h"
#include "command/command_runner.h"
#include "command/interpreter_output.h"
#include "platform/ascii_case.h"

namespace {

std::string without_leading_blanks(const std::string& text) {
  size_t first = text.find_first_not_of(" \t");
  return first == std::string::npos ? "" : text.substr(first);
}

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
  std::string expanded = expand_batch_line(text, state.batches.back().arguments);
  if (state.echo_on && !hidden && !trim_blanks(expanded).empty())
    print_text(expanded + "\n");
  run_command_line(state, expanded);
}

} // namespace

void run_batch_file(CommandState& state, const std::string& host_path,
                    const std::vector<std::string>& arguments) {
  BatchFrame frame;
  if (!open_text_reader(frame.reader, host_path)) {
    print_message("Batch file missing");
    state.errorlevel = 1;
    return;
  }
  frame.arguments = arguments;
  state.batches.push_back(frame);
  size_t index = state.batches.size() - 1;
  std::string line;
  while (!state.exit_requested && !state.batches[index].ended &&
         read_text_line(state.batches[index].reader, line))
    run_batch_line(state, line);
  close_text_reader(state.batches[index].reader);
  state.batches.pop_back();
}

bool go_to_label(CommandState& state, const std::string& label) {
  BatchFrame& frame = state.batches.back();
  rewind_text_reader(frame.reader);
  std::string line;
  while (read_text_line(frame.reader, line)) {
    std::string text = without_leading_blanks(line);
    if (text.empty() || text[0] != ':')
      continue;
    std::string name = text.substr(1);
    name = name.substr(0, name.find_first_of(" \t\n"));
    if (equals_ignoring_case(name, label))
      return true;
  }
  frame.ended = true;
  return false;
}
