#include "interpreter/builtin_system.h"

#include <optional>

#include "dos_command/blanks.h"
#include "dos_command/interpreter_output.h"
#include "interpreter/builtin_directories.h"
#include "interpreter/command_runner.h"
#include "interpreter/missing_parameter.h"
#include "platform/ascii_case.h"
#include "platform/console.h"
#include "platform/dos_path.h"
#include "platform/drives.h"

namespace {

// ON or OFF for BREAK and VERIFY: shown without a word, remembered with one.
int on_off_setting(const std::string& title, bool& setting, const CommandName& command) {
  std::string word = trim_blanks(command.argument);
  if (word.empty())
    print_lines(title + " is " + (setting ? "on" : "off") + "\n");
  else if (equals_ignoring_case(word, "ON"))
    setting = true;
  else if (equals_ignoring_case(word, "OFF"))
    setting = false;
  else {
    print_message("Must specify ON or OFF");
    return 1;
  }
  return 0;
}

} // namespace

int run_path(CommandState& state, const CommandName& command) {
  std::string value = trim_blanks(command.argument);
  if (value.empty()) {
    std::string path = dos_variable(state.dos_environment, "PATH").value_or("");
    print_lines(path.empty() ? "No Path\n" : "PATH=" + path + "\n");
    return 0;
  }
  change_variable(state.dos_environment, "PATH", value == ";" ? "" : value);
  return 0;
}

int run_ver(CommandState&, const CommandName&) {
  print_lines("\nMS-DOS Version 6.22 (mvcommand)\n\n");
  return 0;
}

int run_break(CommandState& state, const CommandName& command) {
  return on_off_setting("BREAK", state.break_on, command);
}

int run_verify(CommandState& state, const CommandName& command) {
  return on_off_setting("VERIFY", state.verify_on, command);
}

int run_prompt(CommandState& state, const CommandName& command) {
  change_variable(state.dos_environment, "PROMPT", trim_blanks(command.argument));
  return 0;
}

int run_ctty(CommandState&, const CommandName& command) {
  std::string device = trim_blanks(command.argument);
  if (equals_ignoring_case(device, "CON") || equals_ignoring_case(device, "CON:"))
    return 0;
  print_message("Invalid device");
  return 1;
}

int run_vol(CommandState&, const CommandName& command) {
  std::string word = trim_blanks(command.argument);
  int drive = word.empty() ? current_drive() : drive_alone(word);
  if (drive < 0 || !drive_root(drive)) {
    print_message("Invalid drive specification");
    return 1;
  }
  print_lines("\n Volume in drive " + drive_letter(drive) + " has no label\n");
  return 0;
}

int run_loadhigh(CommandState& state, const CommandName& command) {
  std::string text = trim_blanks(command.argument);
  // Its own switches (/L:region,size /S) come before the program.
  while (!text.empty() && text[0] == '/') {
    size_t end = text.find_first_of(" \t");
    text = end == std::string::npos ? "" : trim_blanks(text.substr(end));
  }
  if (text.empty())
    return required_parameter_missing();
  run_nested_command(state, text);
  return 0;
}

int run_truename(CommandState&, const CommandName& command) {
  std::string path;
  for (char c : trim_blanks(command.argument)) {
    if (c != '"')
      path += c;
  }
  std::string name = full_dos_path(path);
  if (name.empty()) {
    print_message("Invalid drive specification");
    return 1;
  }
  print_lines(shown_name(name) + "\n");
  return 0;
}
