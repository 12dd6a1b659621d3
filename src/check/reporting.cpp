#include "check/reporting.h"

#include "platform/console.h"

std::string shown_text(const std::string& text) {
  return shown_name(text);
}

std::string quoted(const std::string& text) {
  return '"' + shown_text(text) + '"';
}

std::string without_line_end(const std::string& text) {
  if (!text.empty() && text.back() == '\n')
    return text.substr(0, text.size() - 1);
  return text;
}

std::string fatal_error_english(FatalError error) {
  switch (error) {
  case FatalError::none:
    return "";
  case FatalError::def_not_openable:
    return "the DEF file cannot be opened";
  case FatalError::def_format:
    return "the DEF file's format is invalid";
  case FatalError::undeclared_extension:
    return "a condition names an extension that is not declared";
  case FatalError::temporary_file:
    return "the temporary file cannot be created";
  }
  return "";
}

void report_fatal_error(FatalError error, const std::string& cause) {
  if (!cause.empty())
    console_write("the run says on stderr: morvide: " + cause + "\n");
  console_write("the run ends with a fatal error, exit code 255: " + fatal_error_english(error) +
                ". Its message:\n");
  // As the run writes it: following the locale on a pipe too.
  console_write_following_locale(fatal_error_message(error));
}
