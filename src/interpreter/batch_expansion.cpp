#include "interpreter/batch_expansion.h"

#include <optional>

#include "dos_command/command_line.h"
#include "platform/ascii_case.h"

namespace {

// A variable as SET stores it (upper case), or as written when that is set.
std::string variable_value(const DosEnvironment& environment, const std::string& name) {
  if (std::optional<std::string> value = dos_variable(environment, name))
    return *value;
  return dos_variable(environment, upper_ascii(name)).value_or("");
}

} // namespace

std::string expand_batch_line(const std::string& line, const std::vector<std::string>& arguments,
                              const DosEnvironment& environment) {
  std::vector<bool> special = special_byte_mask(line);
  std::string expanded;
  size_t i = 0;
  while (i < line.size()) {
    if (line[i] != '%' || !special[i]) {
      expanded += line[i++];
      continue;
    }
    if (i + 1 >= line.size())
      break; // a lone '%' at the end is dropped
    char next = line[i + 1];
    if (next == '%') {
      expanded += '%';
      i += 2;
    } else if (next >= '0' && next <= '9') {
      size_t index = static_cast<size_t>(next - '0');
      if (index < arguments.size())
        expanded += arguments[index];
      i += 2;
    } else {
      size_t close = i + 1;
      while (close < line.size() && !(line[close] == '%' && special[close]))
        ++close;
      if (close == line.size()) {
        ++i; // a lone '%' is dropped
        continue;
      }
      expanded += variable_value(environment, line.substr(i + 1, close - i - 1));
      i = close + 1;
    }
  }
  return expanded;
}
