#pragma once
// DOS wildcards as MS-DOS's find-first matches them against a name.
#include <string>

// True when the name part of a DOS pattern matches `name`. Pattern and name are split at
// their last '.' into a name part and an extension (empty without '.'), and each part of
// the pattern matches the same part of the name: '*' matches the rest of the part (what
// follows it there is ignored), '?' one character or the end of the part, any other
// character itself, ASCII case ignored. So a pattern without '.' ("*", "*.") matches only
// names without an extension, and "*.*" every name. A character is a UTF-8 sequence in
// valid UTF-8 text, else a Shift-JIS double-byte character where one starts, else a byte.
bool wildcard_matches(const std::string& pattern, const std::string& name);
