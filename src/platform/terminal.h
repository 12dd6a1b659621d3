#pragma once
// Keys from the user's terminal, for the programs that ask (CHOICE) or page (MORE).
#include <optional>

// Where a key is read: standard input (when it is a terminal), or the controlling terminal
// (for a program whose standard input is the data it shows).
enum class KeySource { standard_input, controlling_terminal };

// True when a key can be read from `source`.
bool key_source_available(KeySource source);

// One key, read without echo or line editing; nothing after `timeout_seconds` (never when
// negative) or when no terminal can be read.
std::optional<char> read_terminal_key(KeySource source, int timeout_seconds);

// The rows of the terminal on standard output (25 when it does not say).
int terminal_rows();
