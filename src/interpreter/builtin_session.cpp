#include "interpreter/builtin_session.h"

#include "cycle/unpacked_links.h"
#include "dos_command/blanks.h"
#include "dos_command/interpreter_output.h"
#include "platform/ascii_case.h"
#include "platform/standard_streams.h"

int run_echo(CommandState& state, const CommandName& command) {
  if (command.delimiter == '.' || command.delimiter == '/' || command.delimiter == '\\') {
    print_lines(command.argument.substr(1) + "\n");
    return 0;
  }
  std::string word = trim_blanks(command.argument);
  if (word.empty())
    print_lines(state.echo_on ? "ECHO is on\n" : "ECHO is off\n");
  else if (equals_ignoring_case(word, "ON"))
    state.echo_on = true;
  else if (equals_ignoring_case(word, "OFF"))
    state.echo_on = false;
  else
    print_lines(command.argument + "\n");
  return 0;
}

int run_set(CommandState& state, const CommandName& command) {
  std::string text = command.argument;
  text.erase(0, text.find_first_not_of(" \t"));
  if (trim_blanks(text).empty()) {
    std::string listing;
    for (const std::string& entry : state.dos_environment.entries)
      listing += entry + "\n";
    print_lines(listing);
    return 0;
  }
  size_t equals = text.find('=');
  if (equals == std::string::npos || equals == 0) {
    print_message("Syntax error");
    return 1;
  }
  std::string name = upper_ascii(text.substr(0, equals));
  // The interpreter's own variables tell the programs of a cycle where its work directory
  // and drives are and whether they are confined: an archive's batch file cannot move them.
  if (reach_is_confined() && name.starts_with("MORVIDE_")) {
    print_message("Access denied");
    return 1;
  }
  change_variable(state.dos_environment, name, text.substr(equals + 1));
  return 0;
}

int run_pause(CommandState&, const CommandName&) {
  print_lines("Press any key to continue . . .");
  wait_for_key();
  print_lines("\n");
  return 0;
}

int run_cls(CommandState&, const CommandName&) {
  if (standard_output_is_terminal())
    print_lines("\x1b[H\x1b[2J");
  return 0;
}
