#include "adapters/unzip_command.h"

#include "adapters/member_patterns.h"
#include "dos_command/dos_words.h"

namespace {

void take_option_letters(const std::string& word, UnzipCommand& command) {
  for (char letter : word.substr(1)) {
    if (letter == 'l' || letter == 'v')
      command.listing = true;
    else if (letter == 'o')
      command.replace_existing = true;
    else if (letter == 'n')
      command.keep_existing = true;
    else if (letter == 'j')
      command.without_directories = true;
    else if (letter == 'q')
      command.quiet = true;
    else if (letter == 'p')
      command.to_standard_output = true;
    else if (letter == 't')
      command.test_only = true;
  }
}

} // namespace

UnzipCommand parse_unzip_command(const std::vector<std::string>& words) {
  UnzipCommand parsed;
  bool excluding = false;
  for (size_t i = 0; i < words.size(); ++i) {
    const std::string& word = words[i];
    if (word == "-d" && i + 1 < words.size()) {
      parsed.destination_word = words[++i];
    } else if (parsed.archive_word.empty()) {
      if (word.starts_with('-') && is_switch_word(word))
        take_option_letters(word, parsed);
      else
        parsed.archive_word = word;
    } else if (word == "-x") {
      excluding = true;
    } else {
      (excluding ? parsed.exclusions : parsed.selection).push_back(word);
    }
  }
  return parsed;
}

bool command_selects(const UnzipCommand& command, const std::string& name) {
  return (command.selection.empty() || any_member_pattern_matches(command.selection, name)) &&
         !any_member_pattern_matches(command.exclusions, name);
}
