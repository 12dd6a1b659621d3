#pragma once
// What our programs write to standard output and standard error. The DOS side's text is
// Shift-JIS: on a terminal that takes UTF-8 it is converted (a text that already is valid
// UTF-8 passes unchanged); into a file or a pipe it is data and stays the bytes it is.
// The terminal takes UTF-8 when MORVIDE_CONSOLE says "utf-8", not when it says "sjis", and
// otherwise when the locale's character set is UTF-8.
//
// Standard output is buffered. The buffer is flushed before every spawn, exec, read of
// standard input, redirection of standard output, write to standard error and at exit, so
// what a user sees keeps its order.
#include <string>

// A name from outside (a file found on disk, a member, a DEF line) as it is shown: bytes
// below 0x20 and 0x7F as "\xHH", every other byte as it is, so that an escape sequence in
// a name never reaches the terminal raw.
std::string shown_name(const std::string& name);

// Text to standard output.
void console_write(const std::string& text);
// Text to standard error, at once.
void console_write_error(const std::string& text);
// Text to standard output converted whenever the terminal would take UTF-8, into a pipe or
// a file too: the run's fatal messages, so that "morvide ... | less" is readable.
void console_write_following_locale(const std::string& text);

// Writes what standard output holds in its buffer. The next write looks again at where
// standard output goes and what the console takes.
void console_flush();
