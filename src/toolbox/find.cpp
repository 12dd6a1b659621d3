// FIND [/V] [/C] [/N] [/I] "STRING" [FILE...]: the lines of the files (or of standard
// input) that hold the string. Exit code 0 when a line was found, 1 when none was, 2 for
// an error.
#include <string>
#include <vector>

#include "dos_command/interpreter_output.h"
#include "platform/ascii_case.h"
#include "toolbox/programs.h"
#include "toolbox/toolbox.h"

namespace {

struct FindOptions {
  bool invert = false;      // /V: the lines without the string
  bool count_only = false;  // /C: how many lines, not the lines
  bool numbered = false;    // /N: each line with its number
  bool ignore_case = false; // /I
};

// The empty string is in no line (so FIND /V "" passes every line, as batch files expect).
bool holds(const std::string& line, const std::string& text, bool ignore_case) {
  if (text.empty())
    return false;
  if (ignore_case)
    return lower_ascii(line).find(lower_ascii(text)) != std::string::npos;
  return line.find(text) != std::string::npos;
}

// The lines of one input that match, printed; how many there were.
size_t find_lines(const std::vector<std::string>& lines, const std::string& text,
                  const FindOptions& options) {
  size_t found = 0;
  std::string output;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (holds(lines[i], text, options.ignore_case) == options.invert)
      continue;
    ++found;
    if (!options.count_only)
      output += (options.numbered ? "[" + std::to_string(i + 1) + "]" : "") + lines[i] + "\n";
  }
  print_lines(output);
  return found;
}

} // namespace

int run_find(const std::vector<std::string>& words) {
  if (is_host_style(words))
    return hand_over_to_host("find", words);
  FindOptions options;
  std::vector<std::string> operands;
  for (const std::string& word : words) {
    ToolSwitch option = tool_switch(word);
    if (option.letter == 'V')
      options.invert = true;
    else if (option.letter == 'C')
      options.count_only = true;
    else if (option.letter == 'N')
      options.numbered = true;
    else if (option.letter == 'I')
      options.ignore_case = true;
    else if (option.letter != 0) {
      print_message("FIND: Invalid switch");
      return 2;
    } else
      operands.push_back(word);
  }
  if (operands.empty()) {
    print_message("FIND: Parameter format not correct");
    return 2;
  }
  const std::string& text = operands[0];
  size_t found = 0;
  if (operands.size() == 1) {
    found = find_lines(text_lines(read_standard_input()), text, options);
    if (options.count_only)
      print_lines(std::to_string(found) + "\n");
    return found > 0 ? 0 : 1;
  }
  bool failed = false;
  for (size_t i = 1; i < operands.size(); ++i) {
    std::string bytes;
    if (!read_dos_file(operands[i], bytes)) {
      print_message("File not found - " + upper_ascii(operands[i]));
      failed = true;
      continue;
    }
    std::string title = "---------- " + upper_ascii(operands[i]);
    if (!options.count_only)
      print_lines("\n" + title + "\n");
    size_t in_file = find_lines(text_lines(bytes), text, options);
    if (options.count_only)
      print_lines(title + ": " + std::to_string(in_file) + "\n");
    found += in_file;
  }
  if (found > 0)
    return 0;
  return failed ? 2 : 1;
}
