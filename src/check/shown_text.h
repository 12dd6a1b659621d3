#pragma once
// Text from a DEF file or an archive as the tool shows it: never a raw control byte on
// the terminal.
#include <string>

// Bytes below 0x20 and 0x7F as "\xHH"; every other byte as it is.
std::string shown_text(const std::string& text);

// The shown text in double quotes.
std::string quoted(const std::string& text);

// The text without its last character when that is a line end.
std::string without_line_end(const std::string& text);
