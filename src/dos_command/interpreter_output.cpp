#include "dos_command/interpreter_output.h"

#include "platform/console.h"

void print_text(const std::string& text) {
  console_write(text);
}

void print_lines(const std::string& text) {
  console_write_dos_text(text);
}

void print_message(const std::string& message) {
  console_write_error(message + "\n");
}

std::string right_aligned(const std::string& text, size_t width) {
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}
