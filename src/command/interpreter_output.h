#pragma once
// What the interpreter shows: text on standard output (text that is not valid UTF-8 is
// Shift-JIS and goes through the console conversion), messages on standard error.
#include <string>

void print_text(const std::string& text);
// One message line, such as "File not found".
void print_message(const std::string& message);
