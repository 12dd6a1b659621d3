#pragma once
// What the interpreter shows: text on standard output, messages on standard error, both
// through the console (Shift-JIS shown as UTF-8 on a terminal that takes it).
#include <cstddef>
#include <string>

// Bytes as they are: a file's own bytes (TYPE), a program's output.
void print_text(const std::string& text);
// Text the interpreter or a toolbox program composes, its lines ending with LF: into a file
// or a pipe each line ends with CR LF, as MS-DOS writes text; a terminal gets LF.
void print_lines(const std::string& text);
// One message line, such as "File not found".
void print_message(const std::string& message);

// `text` after as many spaces as bring it to `width` columns, as listings align numbers;
// longer text as it is.
std::string right_aligned(const std::string& text, size_t width);
