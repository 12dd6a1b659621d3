#include "interpreter/confirmation.h"

#include "dos_command/blanks.h"
#include "dos_command/interpreter_output.h"
#include "platform/console.h"
#include "platform/standard_streams.h"

bool answered_yes(const std::string& question) {
  print_lines(question);
  bool typed = standard_input_is_terminal();
  std::string answer;
  if (!read_standard_input_line(answer)) {
    print_lines("\n");
    return false;
  }
  if (!typed)
    print_lines(shown_name(answer) + "\n");
  answer = trim_blanks(answer);
  return answer == "Y" || answer == "y";
}
