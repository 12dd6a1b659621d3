// libFuzzer target: the interpreter's reading of a batch line: the '%' forms, then pipes,
// redirections, the command name and its words, quotes and Shift-JIS bytes. Nothing runs;
// the parts must end and never hold more than the line did.
#include <cstdint>
#include <string>
#include <vector>

#include "dos_command/blanks.h"
#include "dos_command/command_line.h"
#include "interpreter/batch_expansion.h"
#include "interpreter/builtins.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string line(reinterpret_cast<const char*>(data), size);
  // %0 to %2 stand for short words; "%PATH%" and the like for a DOS environment's values.
  static const DosEnvironment environment = {{"PATH=C:\\DOS;C:\\TOOLS", "TEMP=C:\\TEMP"}};
  std::string expanded = expand_batch_line(line, {"GAME.BAT", "one", "two words"}, environment);
  size_t parts_size = 0;
  for (const std::string& segment : split_pipeline(expanded)) {
    parts_size += segment.size();
    ParsedSegment parsed = parse_redirections(segment);
    if (parsed.text.size() > segment.size())
      __builtin_trap();
    CommandName command = split_command_name(trim_blanks(parsed.text), is_builtin_name);
    if (command.name.size() + command.argument.size() > parsed.text.size())
      __builtin_trap();
    for (const std::string& word : split_words(command.argument)) {
      if (word.size() > command.argument.size())
        __builtin_trap();
    }
    split_parameters(command.argument);
    without_quotes(command.argument);
  }
  if (parts_size > expanded.size())
    __builtin_trap();
  return 0;
}
