#include "adapters/lha_command.h"

#include "adapters/member_patterns.h"
#include "dos_command/dos_words.h"
#include "platform/ascii_case.h"
#include "platform/path_text.h"

LhaCommand parse_lha_command(const std::vector<std::string>& words) {
  LhaCommand parsed;
  size_t i = 0;
  while (i < words.size() && is_switch_word(words[i]))
    ++i;
  if (i >= words.size()) {
    parsed.error = "usage: lha {e|x|l|v|t|p} ARCHIVE [DIRECTORY\\] [PATTERNS...]";
    return parsed;
  }
  const std::string& word = words[i++];
  char letter = word.size() == 1 ? ascii_lower(word[0]) : 0;
  if (letter != 'e' && letter != 'x' && letter != 'l' && letter != 'v' && letter != 't' &&
      letter != 'p') {
    parsed.error = "command '" + word + "' is not supported (e, x, l, v, t and p are)";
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

bool lha_command_selects(const LhaCommand& command, const std::string& name) {
  return command.patterns.empty() || any_member_pattern_matches(command.patterns, name);
}
