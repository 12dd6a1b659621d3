#include "command/lha_command.h"

#include <algorithm>
#include <optional>

#include "command/dos_words.h"
#include "command/member_patterns.h"
#include "platform/ascii_case.h"
#include "platform/dos_path.h"

LhaCommand parse_lha_command(const std::vector<std::string>& words) {
  LhaCommand parsed;
  size_t i = 0;
  while (i < words.size() && is_switch_word(words[i]))
    ++i;
  if (i >= words.size()) {
    parsed.error = "usage: lha {e|x|l|v|t} ARCHIVE [DIRECTORY\\] [PATTERNS...]";
    return parsed;
  }
  const std::string& word = words[i++];
  char letter = word.size() == 1 ? ascii_lower(word[0]) : 0;
  if (letter != 'e' && letter != 'x' && letter != 'l' && letter != 'v' && letter != 't') {
    parsed.error = "command '" + word + "' is not supported (e, x, l, v and t are)";
    return parsed;
  }
  parsed.command = letter;
  while (i < words.size() && is_switch_word(words[i]))
    ++i;
  if (i >= words.size()) {
    parsed.error = "no archive named";
    return parsed;
  }
  parsed.archive = words[i++];
  if ((letter == 'e' || letter == 'x') && i < words.size() && !words[i].empty() &&
      is_separator_at(words[i], words[i].size() - 1))
    parsed.destination = words[i++];
  parsed.patterns.assign(words.begin() + static_cast<long>(i), words.end());
  parsed.valid = true;
  return parsed;
}

std::string lhasa_command_word(char command, const std::string& host_destination) {
  std::string word = command == 'e' ? "ei" : std::string(1, command);
  if (!host_destination.empty())
    word += "w=" + host_destination;
  return word;
}

namespace {

bool is_separator_line(const std::string& line) {
  return line.compare(0, 10, "----------") == 0;
}

// The blank-separated word that starts at or after `position`; `position` moves behind it.
std::string next_field(const std::string& line, size_t& position) {
  size_t start = line.find_first_not_of(' ', position);
  if (start == std::string::npos) {
    position = line.size();
    return "";
  }
  position = std::min(line.find(' ', start), line.size());
  return line.substr(start, position - start);
}

// A member line: permissions or "[system]", owner (Unix archives only), size, ratio ("nn.n%"
// or "******"), the stamp in three words, one blank, the name ("NAME -> TARGET" for a link).
std::optional<std::string> member_name(const std::string& line) {
  size_t position = 0;
  std::string permissions = next_field(line, position);
  for (int field = 0; field < 3; ++field) {
    std::string word = next_field(line, position);
    if (word.empty())
      return std::nullopt;
    if (word.back() != '%' && word.find_first_not_of('*') != std::string::npos)
      continue;
    for (int stamp = 0; stamp < 3; ++stamp)
      next_field(line, position);
    if (position + 1 >= line.size())
      return std::nullopt;
    std::string name = line.substr(position + 1);
    size_t arrow = name.find(" -> ");
    if (permissions.starts_with('l') && arrow != std::string::npos)
      name.resize(arrow);
    return name;
  }
  return std::nullopt;
}

bool is_ascii(const std::string& text) {
  for (char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80)
      return false;
  }
  return true;
}

} // namespace

std::vector<std::string> lhasa_listing_names(const std::string& listing) {
  std::vector<std::string> names;
  int separators = 0;
  size_t start = 0;
  while (start < listing.size() && separators < 2) {
    size_t end = std::min(listing.find('\n', start), listing.size());
    std::string line = listing.substr(start, end - start);
    start = end + 1;
    if (is_separator_line(line)) {
      ++separators;
    } else if (separators == 1) {
      if (std::optional<std::string> name = member_name(line))
        names.push_back(*name);
    }
  }
  return names;
}

std::vector<std::string> lhasa_patterns(const std::vector<std::string>& patterns,
                                        const std::vector<std::string>& names) {
  std::vector<std::string> given;
  for (const std::string& pattern : patterns) {
    std::vector<std::string> matched =
        is_ascii(pattern) ? matching_members(pattern, names) : std::vector<std::string>();
    if (matched.empty())
      given.push_back(pattern);
    given.insert(given.end(), matched.begin(), matched.end());
  }
  return given;
}
