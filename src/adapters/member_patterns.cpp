#include "adapters/member_patterns.h"

#include "platform/ascii_case.h"
#include "platform/path_text.h"

namespace {

// '*' any run of bytes ('/' included), '?' one byte, ASCII case ignored.
bool glob_matches(const std::string& pattern, const std::string& name) {
  size_t p = 0;
  size_t n = 0;
  size_t star = std::string::npos;
  size_t star_name = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      star_name = n;
    } else if (p < pattern.size() &&
               (pattern[p] == '?' || ascii_upper(pattern[p]) == ascii_upper(name[n]))) {
      ++p;
      ++n;
    } else if (star != std::string::npos) {
      p = star + 1;
      n = ++star_name;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*')
    ++p;
  return p == pattern.size();
}

// The archivers' own rule, unlike a file search's: "*" takes every member, and "X*.*" also
// a name without '.', as "X*" does.
bool member_wildcard_matches(const std::string& pattern, const std::string& name) {
  if (glob_matches(pattern, name))
    return true;
  if (pattern.size() >= 2 && pattern.compare(pattern.size() - 2, 2, ".*") == 0 &&
      name.find('.') == std::string::npos)
    return glob_matches(pattern.substr(0, pattern.size() - 2), name);
  return false;
}

// `text` with each of its separators as '/'; a Shift-JIS second byte '\' stays.
std::string with_slash_separators(const std::string& text) {
  std::string slashed = text;
  std::vector<bool> separates = separator_map(text);
  for (size_t i = 0; i < slashed.size(); ++i) {
    if (separates[i])
      slashed[i] = '/';
  }
  return slashed;
}

} // namespace

bool member_pattern_matches(const std::string& pattern, const std::string& member) {
  std::string name = with_slash_separators(member);
  if (name.size() > 1 && name.back() == '/')
    name.pop_back();
  return member_wildcard_matches(with_slash_separators(pattern), name);
}

bool any_member_pattern_matches(const std::vector<std::string>& patterns,
                                const std::string& member) {
  for (const std::string& pattern : patterns) {
    if (member_pattern_matches(pattern, member))
      return true;
  }
  return false;
}
