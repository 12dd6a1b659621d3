#pragma once
// Paths as text: the separators '\' and '/', never the second byte of a Shift-JIS
// character (in text that is not valid UTF-8), and joining components into host and DOS
// paths. Nothing here looks at the disk.
#include <cstddef>
#include <string>
#include <vector>

bool is_valid_utf8(const std::string& text);

// True for a byte that can begin a Shift-JIS double-byte character (0x81-0x9F, 0xE0-0xFC).
bool is_sjis_lead_byte(unsigned char byte);

// For each byte of `text`: true when it is the second byte of a Shift-JIS double-byte
// character, the pairs judged from the start of the text in one walk. All false for valid
// UTF-8 text.
std::vector<bool> sjis_second_byte_map(const std::string& text);

// For each byte of `text`: true when it is '\' or '/' and not the second byte of a
// Shift-JIS double-byte character (in text that is not valid UTF-8). One walk: a caller
// that looks at every byte takes the map once, not is_separator_at per byte.
std::vector<bool> separator_map(const std::string& text);

// True when byte `index` of `text` separates, by the rule of separator_map.
bool is_separator_at(const std::string& text, size_t index);

// True when a '\' of `text` separates (one that is no Shift-JIS second byte).
bool holds_backslash_separator(const std::string& text);

// True when the interpreter would take a byte of the text as the end of a word (a blank, a
// tab, or the ',', ';' and '=' that also separate a batch file's parameters), a
// redirection or a pipe, so that the text stays one word only in double quotes.
// The second byte of a Shift-JIS character is none of these.
bool needs_interpreter_quotes(const std::string& text);

// Splits a path into its components at its separators (empty components dropped).
std::vector<std::string> split_path_components(const std::string& text);

// The index of the last separator of `text` (by the rule of is_separator_at), or npos.
size_t last_separator_index(const std::string& text);

// The host path of a resolved path's components below `base` ("/" or a drive's root).
std::string join_host_path(const std::string& base, const std::vector<std::string>& components);

// Directory components as DOS writes them below a root: "SUB\\FILE", empty for none; with
// '/' as a host path writes them.
std::string joined_dos_components(const std::vector<std::string>& components,
                                  char separator = '\\');

// A host path taken as absolute, its "." and ".." components resolved by text (".." at the
// root stays there) and repeated '/' merged, without a trailing '/': "/" for the root.
std::string resolved_by_text(const std::string& host_path);
