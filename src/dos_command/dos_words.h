#pragma once
// DOS words as the built-ins and the adapters read them.
#include <string>
#include <vector>

// True for an option word ("/W", "-x2"): '/' or '-' then letters and digits only, and no
// existing path of that name (so "/tmp" stays a path).
bool is_switch_word(const std::string& word);

// The words of a built-in's argument (split_words), each switch glued to a word taken apart
// as MS-DOS reads a command line: a '/' followed by one of the command's switch `letters`
// (upper case; either case matches) and then the end of the word or another '/' ends the
// text before it and starts a switch ("SUB/B/W" is "SUB", "/B", "/W"; "A.TXT/B" is "A.TXT",
// "/B"). Any other '/' stays in its word, and so does one where the text up to the letter
// names an existing path ("/tmp/a/x.txt" keeps its "/a" when /tmp/a exists), so host paths
// keep working.
std::vector<std::string> command_words(const std::string& text, const std::string& letters);

// The words that are not switches, in order.
std::vector<std::string> non_switch_words(const std::vector<std::string>& words);

// A DOS path cut into its directory part (up to and including its last separator, or the
// "X:" of a drive without one; empty when it has neither) and its last name.
struct DosName {
  std::string directory;
  std::string name;
};
DosName split_dos_name(const std::string& path);

bool has_wildcards(const std::string& name);

// A name as found on disk that a DOS path cannot address (it holds a separator).
bool holds_separator(const std::string& name);

// A name as found on disk that a command line would read as more than that one name: it
// holds a separator or a ':' (a drive: "D:X.TXT" is X.TXT in the current directory of D:),
// or a byte that ends a word (needs_interpreter_quotes), joins COPY's sources ('+') or
// quotes ('"'), so that a word cut from it could name a path ("A .. .DAT" holds "..").
bool reads_as_more_than_a_name(const std::string& name);

// `text` ends with `suffix`, ASCII case ignored.
bool ends_with_ignoring_case(const std::string& text, const std::string& suffix);

// An archive word as MS-DOS archivers take it: as written when it names a file or has an
// extension, else with `extension` (".LZH", ".ZIP") when that names a file.
std::string with_default_extension(const std::string& word, const std::string& extension);
