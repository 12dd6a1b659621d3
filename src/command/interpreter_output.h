#pragma once
// What the interpreter shows: text on standard output, messages on standard error, both
// through the console (Shift-JIS shown as UTF-8 on a terminal that takes it).
#include <string>

void print_text(const std::string& text);
// One message line, such as "File not found".
void print_message(const std::string& message);
