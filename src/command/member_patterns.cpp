#include "command/member_patterns.h"

#include "platform/dos_path.h"
#include "platform/files.h"

bool member_pattern_matches(const std::string& pattern, const std::string& member) {
  std::string host_pattern = pattern;
  for (size_t i = 0; i < host_pattern.size(); ++i) {
    if (is_separator_at(pattern, i))
      host_pattern[i] = '/';
  }
  std::string name = member;
  for (size_t i = 0; i < name.size(); ++i) {
    if (is_separator_at(member, i))
      name[i] = '/';
  }
  if (name.size() > 1 && name.back() == '/')
    name.pop_back();
  return wildcard_matches(host_pattern, name);
}
