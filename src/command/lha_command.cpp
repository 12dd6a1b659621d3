#include "command/lha_command.h"

#include "command/dos_words.h"
#include "platform/ascii_case.h"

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
      (words[i].back() == '\\' || words[i].back() == '/'))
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
