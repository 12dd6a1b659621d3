#include "interpreter/prompt.h"

#include "platform/ascii_case.h"
#include "platform/console.h"
#include "platform/drives.h"

namespace {

// What one code letter of PROMPT stands for.
std::string code_text(char code) {
  switch (ascii_upper(code)) {
  case 'P':
    return full_current_directory();
  case 'N':
    return drive_letter(current_drive());
  case 'G':
    return ">";
  case 'L':
    return "<";
  case 'B':
    return "|";
  case 'Q':
    return "=";
  case '$':
    return "$";
  case '_':
    return "\n";
  case 'V':
    return "MS-DOS Version 6.22";
  default:
    return "";
  }
}

} // namespace

std::string prompt_text(const DosEnvironment& environment) {
  std::string format = dos_variable(environment, "PROMPT").value_or("$P$G");
  std::string text;
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '$') {
      text += shown_name(std::string(1, format[i]));
    } else if (i + 1 < format.size()) {
      std::string part = code_text(format[++i]);
      text += part == "\n" ? part : shown_name(part);
    }
  }
  return text;
}
