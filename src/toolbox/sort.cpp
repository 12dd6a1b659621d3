// SORT [/R] [/+N] [FILE]: the lines of the file (or of standard input) in order, ASCII
// case ignored, compared from column N (1 first); /R in reverse. Equal lines keep their
// order.
#include <algorithm>
#include <string>
#include <vector>

#include "dos_command/interpreter_output.h"
#include "platform/ascii_case.h"
#include "toolbox/programs.h"
#include "toolbox/toolbox.h"

namespace {

// The line as it is compared: from `column` (0 first) on, ASCII case ignored.
std::string sort_key(const std::string& line, size_t column) {
  return column < line.size() ? upper_ascii(line.substr(column)) : "";
}

} // namespace

int run_sort(const std::vector<std::string>& words) {
  if (is_host_style(words))
    return hand_over_to_host("sort", words);
  bool reverse = false;
  size_t column = 0;
  std::vector<std::string> files;
  for (const std::string& word : words) {
    ToolSwitch option = tool_switch(word);
    if (word.size() > 2 && word[0] == '/' && word[1] == '+' &&
        word.find_first_not_of("0123456789", 2) == std::string::npos && word.size() < 12) {
      size_t number = std::stoul(word.substr(2));
      column = number > 0 ? number - 1 : 0;
    } else if (option.letter == 'R' && option.value.empty()) {
      reverse = true;
    } else if (option.letter != 0) {
      print_message("SORT: Invalid switch");
      return 1;
    } else {
      files.push_back(word);
    }
  }
  if (files.size() > 1) {
    print_message("SORT: Too many parameters");
    return 1;
  }
  std::string bytes;
  if (!read_tool_input(files, "SORT: ", bytes))
    return 1;
  std::vector<std::string> lines = text_lines(bytes);
  std::stable_sort(lines.begin(), lines.end(), [&](const std::string& a, const std::string& b) {
    return reverse ? sort_key(b, column) < sort_key(a, column)
                   : sort_key(a, column) < sort_key(b, column);
  });
  std::string output;
  for (const std::string& line : lines)
    output += line + "\n";
  print_lines(output);
  return 0;
}
