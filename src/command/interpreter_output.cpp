#include "command/interpreter_output.h"

#include "platform/console.h"
#include "platform/dos_path.h"
#include "platform/host_process.h"

void print_text(const std::string& text) {
  if (is_valid_utf8(text))
    write_standard_output(text);
  else
    console_write(text);
}

void print_message(const std::string& message) {
  write_standard_error(message + "\n");
}
