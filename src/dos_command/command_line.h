#pragma once
// Splitting a command line: pipes, redirections, the command name and its words. '|',
// '<' and '>' act only outside double quotes, and never as the second byte of a Shift-JIS
// character (in a line that is not valid UTF-8).
#include <optional>
#include <string>
#include <vector>

// For each byte of `line`: true when it may act as a special character (it is not the
// second byte of a Shift-JIS double-byte character).
std::vector<bool> special_byte_mask(const std::string& line);

// The parts of a line between its pipe characters.
std::vector<std::string> split_pipeline(const std::string& line);

struct ParsedSegment {
  std::string text;                  // the segment without its redirections
  std::optional<std::string> input;  // "< FILE"
  std::optional<std::string> output; // "> FILE" or ">> FILE"
  bool append = false;
  bool valid = true; // false: a redirection without a file name
};

// Takes the redirections out of one part of a pipeline; the last one of a kind counts.
ParsedSegment parse_redirections(const std::string& segment);

// Words separated by blanks and tabs; double quotes group a word and are removed.
std::vector<std::string> split_words(const std::string& text);

// A batch file's parameters (%1, %2, ...) and the items of a FOR set: words separated by
// blanks, tabs, ',', ';' and '='; double quotes group a word and are removed.
std::vector<std::string> split_parameters(const std::string& text);

struct CommandName {
  std::string name;     // the first word, quotes removed
  std::string argument; // the text after it (see split_command_name)
  bool quoted = false;  // the name was written in double quotes
  char delimiter = 0;   // what ended the name: ' ', '\t', '.', '\\', '/', or 0 at the end
};

// The command name of a line without leading blanks. The name also ends before '.', '\'
// or '/' when what comes before names a built-in command ("ECHO.", "CD..", "DIR/W"), as
// `names_builtin` tells: `argument` then starts with that character. After a blank or
// tab, `argument` is the text behind that one character.
CommandName split_command_name(const std::string& text,
                               bool (*names_builtin)(const std::string& name));

// The word with its double quotes removed.
std::string without_quotes(const std::string& word);
