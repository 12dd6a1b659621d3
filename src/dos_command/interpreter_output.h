#pragma once
// What the interpreter shows: text on standard output, messages on standard error, both
// through the console (Shift-JIS shown as UTF-8 on a terminal that takes it).
#include <cstddef>
#include <string>

void print_text(const std::string& text);
// One message line, such as "File not found".
void print_message(const std::string& message);

// `text` after as many spaces as bring it to `width` columns, as listings align numbers;
// longer text as it is.
std::string right_aligned(const std::string& text, size_t width);
