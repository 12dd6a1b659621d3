#include "interpreter/builtin_flow.h"

#include "cycle/reach.h"
#include "dos_command/blanks.h"
#include "dos_command/command_line.h"
#include "dos_command/dos_words.h"
#include "dos_command/interpreter_output.h"
#include "interpreter/batch_runner.h"
#include "interpreter/builtins.h"
#include "interpreter/command_runner.h"
#include "interpreter/file_patterns.h"
#include "platform/ascii_case.h"
#include "platform/dos_path.h"
#include "platform/file_search.h"
#include "platform/host_files.h"

namespace {

// The next word as written (double quotes kept), ending at a blank outside quotes or, when
// `stop_at_equals`, at "==".
std::string next_word(const std::string& text, size_t& position, bool stop_at_equals) {
  skip_blanks(text, position);
  std::string word;
  bool quoted = false;
  while (position < text.size()) {
    char c = text[position];
    if (!quoted && (is_blank(c) || (stop_at_equals && text.compare(position, 2, "==") == 0)))
      break;
    if (c == '"')
      quoted = !quoted;
    word += c;
    ++position;
  }
  return word;
}

// IF EXIST: a file (or link) is there; "DIR\NUL" names an existing directory.
bool file_exists(const std::string& path) {
  if (outside_reach(path))
    return false;
  if (has_wildcards(split_dos_name(path).name))
    return !found_entries(path, search_attribute_files).names.empty();
  HostPath host = translate_path(path);
  if (!host.valid)
    return false;
  if (host.device != DosDevice::none)
    return names_directory(split_dos_name(path).directory);
  HostFileStatus status = host_file_status(host.path, false);
  return status.exists && !status.is_directory;
}

bool parse_number(const std::string& word, int& number) {
  if (word.empty() || word.size() > 9 || word.find_first_not_of("0123456789") != std::string::npos)
    return false;
  number = std::stoi(word);
  return true;
}

// The condition of IF from `position`, which it moves behind it: [NOT] ERRORLEVEL n,
// [NOT] EXIST FILE or [NOT] A==B. False, after "Syntax error", when it is none of them.
bool read_condition(const CommandState& state, const std::string& text, size_t& position,
                    bool& holds) {
  std::string word = next_word(text, position, true);
  bool negate = equals_ignoring_case(word, "NOT");
  if (negate)
    word = next_word(text, position, true);
  if (equals_ignoring_case(word, "ERRORLEVEL")) {
    int level = 0;
    if (!parse_number(next_word(text, position, false), level)) {
      print_message("Syntax error");
      return false;
    }
    // ERRORLEVEL is a byte, and so is the number it is compared with: 256 is 0.
    holds = (state.errorlevel & 0xFF) >= (level & 0xFF);
  } else if (equals_ignoring_case(word, "EXIST")) {
    holds = file_exists(without_quotes(next_word(text, position, false)));
  } else {
    skip_blanks(text, position);
    // An empty left side ("if %1==x" without %1) is a syntax error, as in MS-DOS.
    if (word.empty() || text.compare(position, 2, "==") != 0) {
      print_message("Syntax error");
      return false;
    }
    position += 2;
    holds = word == next_word(text, position, false);
  }
  holds = holds != negate;
  return true;
}

// True when the command at `position` is IF again.
bool is_if_at(const std::string& text, size_t position) {
  return text.size() >= position + 3 && equals_ignoring_case(text.substr(position, 2), "IF") &&
         is_blank(text[position + 2]);
}

} // namespace

int run_if(CommandState& state, const CommandName& command) {
  const std::string& text = command.argument;
  NestingScope scope(state);
  size_t position = 0;
  // An IF whose command is IF again goes on in the same text, one level deeper each time,
  // without copying the rest of the line or calling itself.
  for (;;) {
    bool holds = false;
    if (!read_condition(state, text, position, holds))
      return 1;
    skip_blanks(text, position);
    if (position >= text.size()) {
      print_message("Syntax error");
      return 1;
    }
    if (!holds)
      return 0;
    if (!is_if_at(text, position))
      break;
    if (!enter_nested_level(state))
      return 1;
    position += 3;
  }
  run_nested_command(state, text.substr(position));
  return 0;
}

int run_goto(CommandState& state, const CommandName& command) {
  std::string label = trim_blanks(command.argument);
  if (!label.empty() && label[0] == ':')
    label.erase(0, 1);
  label = label.substr(0, label.find_first_of(" \t"));
  if (!state.batches.empty() && !go_to_label(state, label)) {
    print_message("Label not found");
    return 1;
  }
  return 0;
}

int run_call(CommandState& state, const CommandName& command) {
  run_nested_command(state, trim_blanks(command.argument), true);
  return 0;
}

int run_for(CommandState& state, const CommandName& command) {
  const std::string& text = command.argument;
  size_t position = 0;
  std::string variable = next_word(text, position, false);
  std::string in = next_word(text, position, false);
  skip_blanks(text, position);
  size_t open = position;
  size_t close = text.find(')', open);
  if (variable.size() != 2 || variable[0] != '%' || variable[1] == '%' ||
      !equals_ignoring_case(in, "IN") || open >= text.size() || text[open] != '(' ||
      close == std::string::npos) {
    print_message("Syntax error");
    return 1;
  }
  position = close + 1;
  std::string do_word = next_word(text, position, false);
  skip_blanks(text, position);
  std::string body = text.substr(position);
  if (!equals_ignoring_case(do_word, "DO") || body.empty()) {
    print_message("Syntax error");
    return 1;
  }
  if (equals_ignoring_case(split_command_name(body, is_builtin_name).name, "FOR")) {
    print_message("FOR cannot be nested");
    return 1;
  }
  std::vector<std::string> items;
  for (const std::string& item : split_parameters(text.substr(open + 1, close - open - 1))) {
    if (!has_wildcards(split_dos_name(item).name)) {
      items.push_back(item);
      continue;
    }
    if (outside_reach(item))
      continue;
    // The names go into a command line as text, where a '\\', a drive or a blank in a name
    // could lead elsewhere: matching_names leaves such names out.
    std::string directory = split_dos_name(item).directory;
    for (const std::string& name : matching_names(item, search_attribute_files))
      items.push_back(directory + name);
  }
  // A GOTO or a chain in the command ends the loop, as it leaves the line.
  size_t depth = state.batches.size();
  unsigned jumps = depth > 0 ? state.batches.back().jumps : 0;
  for (const std::string& item : items) {
    if (state.exit_requested || state.line_ended ||
        (depth > 0 && state.batches.size() == depth &&
         (state.batches.back().ended || state.batches.back().jumps != jumps)))
      break;
    std::string line;
    for (size_t i = 0; i < body.size(); ++i) {
      if (body.compare(i, 2, variable) == 0) {
        line += item;
        ++i;
      } else {
        line += body[i];
      }
    }
    run_nested_command(state, line);
  }
  return 0;
}

int run_shift(CommandState& state, const CommandName&) {
  shift_arguments(state);
  return 0;
}

int run_exit(CommandState& state, const CommandName&) {
  state.exit_requested = true;
  return 0;
}

int run_rem(CommandState&, const CommandName&) {
  return 0;
}
