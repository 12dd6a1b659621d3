#include "platform/dos_wildcards.h"

#include <utility>

#include "platform/ascii_case.h"
#include "platform/path_text.h"

namespace {

// The text of a part and how its characters are told apart.
struct Part {
  std::string text;
  bool utf8 = false;
};

// The byte length of the character at `index` of `part`.
size_t character_length(const Part& part, size_t index) {
  const unsigned char byte = static_cast<unsigned char>(part.text[index]);
  size_t length = 1;
  if (part.utf8)
    length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
  else if (is_sjis_lead_byte(byte))
    length = 2;
  return index + length <= part.text.size() ? length : part.text.size() - index;
}

bool same_character(const Part& pattern, size_t p, size_t p_length, const Part& name, size_t n,
                    size_t n_length) {
  if (p_length != n_length)
    return false;
  if (p_length == 1)
    return ascii_upper(pattern.text[p]) == ascii_upper(name.text[n]);
  return pattern.text.compare(p, p_length, name.text, n, n_length) == 0;
}

// One part of the pattern against the same part of the name.
bool part_matches(const Part& pattern, const Part& name) {
  size_t n = 0;
  for (size_t p = 0; p < pattern.text.size();) {
    if (pattern.text[p] == '*')
      return true;
    const size_t p_length = character_length(pattern, p);
    if (pattern.text[p] == '?') {
      // One character, or nothing at the end of the part.
      if (n < name.text.size())
        n += character_length(name, n);
    } else {
      if (n >= name.text.size())
        return false;
      const size_t n_length = character_length(name, n);
      if (!same_character(pattern, p, p_length, name, n, n_length))
        return false;
      n += n_length;
    }
    p += p_length;
  }
  return n == name.text.size();
}

// The name part and the extension of a text, split at its last '.' (which is never a
// byte of a Shift-JIS or UTF-8 character).
std::pair<Part, Part> split_at_last_dot(const std::string& text) {
  const bool utf8 = is_valid_utf8(text);
  const size_t dot = text.rfind('.');
  if (dot == std::string::npos)
    return {{text, utf8}, {"", utf8}};
  return {{text.substr(0, dot), utf8}, {text.substr(dot + 1), utf8}};
}

} // namespace

bool wildcard_matches(const std::string& pattern, const std::string& name) {
  auto [pattern_base, pattern_extension] = split_at_last_dot(pattern);
  auto [name_base, name_extension] = split_at_last_dot(name);
  return part_matches(pattern_base, name_base) && part_matches(pattern_extension, name_extension);
}
