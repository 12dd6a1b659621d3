#pragma once
// Our programs' output. Their text is Shift-JIS, which a UTF-8 terminal would garble, so
// a terminal that takes UTF-8 (MORVIDE_CONSOLE decides, else the locale) gets it
// converted; a file or a pipe gets the bytes unchanged, because there they are data.
// Standard output is buffered and flushed before anything else could overtake it (a
// spawn, an exec, a read of input, a redirection, standard error, the exit).
#include <string>

// A name from outside (a file found on disk, a member, a DEF line) as it is shown: bytes
// below 0x20 and 0x7F as "\xHH", every other byte as it is, so that an escape sequence in
// a name never reaches the terminal raw.
std::string shown_name(const std::string& name);

// Text to standard output.
void console_write(const std::string& text);
// Text whose lines end with LF, as the DOS programs compose it: into a file or a pipe each
// LF goes out as CR LF, which a DOS program's line input needs; a terminal gets the text as
// console_write gives it.
void console_write_dos_text(const std::string& text);
// Text to standard error, at once.
void console_write_error(const std::string& text);
// Text to standard output converted whenever the terminal would take UTF-8, into a pipe or
// a file too: the run's fatal messages, so that "morvide ... | less" is readable.
void console_write_following_locale(const std::string& text);

// The session's console: standard output as the program started, kept apart from the
// redirections its command lines make, for what the user must see wherever a line's
// output goes. keep_session_console takes it (without it, standard output stands in).
void keep_session_console();
// Bytes to it as they are, after what standard output holds.
void session_console_write(const std::string& bytes);
// True when it is a terminal that takes UTF-8.
bool session_console_takes_utf8();

// Writes what standard output holds in its buffer. The next write looks again at where
// standard output goes and what the console takes.
void console_flush();
