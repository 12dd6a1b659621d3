#include "adapters/member_patterns.h"

#include "platform/file_search.h"
#include "platform/path_text.h"

namespace {

// `text` with each of its separators as '/'; a Shift-JIS second byte '\' stays.
std::string with_slash_separators(const std::string& text) {
  std::string slashed = text;
  for (size_t i = 0; i < slashed.size(); ++i) {
    if (is_separator_at(text, i))
      slashed[i] = '/';
  }
  return slashed;
}

} // namespace

bool member_pattern_matches(const std::string& pattern, const std::string& member) {
  std::string name = with_slash_separators(member);
  if (name.size() > 1 && name.back() == '/')
    name.pop_back();
  return wildcard_matches(with_slash_separators(pattern), name);
}

bool any_member_pattern_matches(const std::vector<std::string>& patterns,
                                const std::string& member) {
  for (const std::string& pattern : patterns) {
    if (member_pattern_matches(pattern, member))
      return true;
  }
  return false;
}
