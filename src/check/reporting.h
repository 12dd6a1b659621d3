#pragma once
// How morvide-check shows what it reports: text from a DEF file or an archive, and the
// run's fatal errors.
#include <string>

#include "core/fatal_error.h"

// Outside text as shown, never a raw control byte on the terminal: bytes below 0x20 and
// 0x7F as "\xHH", every other byte as it is.
std::string shown_text(const std::string& text);

// The shown text in double quotes.
std::string quoted(const std::string& text);

// The text without its last character when that is a line end.
std::string without_line_end(const std::string& text);

// What the run's fatal error message says, in English.
std::string fatal_error_english(FatalError error);

// On standard output: the cause the run writes on stderr, an English line, then the run's
// own message as the run writes it.
void report_fatal_error(FatalError error, const std::string& cause);
