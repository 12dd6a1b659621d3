// MORE [FILE]: the file (or standard input) a screen at a time on a terminal, waiting for a
// key from the user's terminal after each; into a file or a pipe it passes through.
#include <string>
#include <vector>

#include "dos_command/interpreter_output.h"
#include "platform/standard_streams.h"
#include "platform/terminal.h"
#include "toolbox/programs.h"
#include "toolbox/toolbox.h"

int run_more(const std::vector<std::string>& words) {
  if (is_host_style(words))
    return hand_over_to_host("more", words);
  std::string bytes;
  if (!read_tool_input(words, "", bytes))
    return 1;
  std::vector<std::string> lines = text_lines(bytes);
  bool paging =
      standard_output_is_terminal() && key_source_available(KeySource::controlling_terminal);
  size_t page = static_cast<size_t>(terminal_rows() > 2 ? terminal_rows() - 1 : 1);
  for (size_t i = 0; i < lines.size(); ++i) {
    if (paging && i > 0 && i % page == 0) {
      print_lines("-- More --");
      read_terminal_key(KeySource::controlling_terminal, -1);
      print_lines("\r          \r");
    }
    print_lines(lines[i] + "\n");
  }
  return 0;
}
