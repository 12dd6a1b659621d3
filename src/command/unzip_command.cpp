#include "command/unzip_command.h"

#include "command/dos_words.h"
#include "command/member_patterns.h"
#include "platform/dos_path.h"

namespace {

std::string host_path_of(const std::string& dos_path) {
  HostPath host = translate_path(dos_path);
  return host.valid ? host.path : dos_path;
}

// A member name as an Info-ZIP pattern: its wildcard and escape characters escaped.
std::string exact_pattern(const std::string& name) {
  std::string pattern;
  for (char c : name) {
    if (c == '*' || c == '?' || c == '[' || c == '\\')
      pattern += '\\';
    pattern += c;
  }
  return pattern;
}

// What a word after the archive becomes.
std::vector<std::string> member_words(const std::string& word,
                                      const std::vector<std::string>& names) {
  std::vector<std::string> matched =
      word.starts_with('-') ? std::vector<std::string>() : matching_members(word, names);
  if (matched.empty())
    return {word};
  for (std::string& name : matched)
    name = exact_pattern(name);
  return matched;
}

} // namespace

UnzipCommand parse_unzip_command(const std::vector<std::string>& words) {
  UnzipCommand parsed;
  for (size_t i = 0; i < words.size(); ++i) {
    const std::string& word = words[i];
    if (word == "-d" && i + 1 < words.size()) {
      parsed.words.push_back(word);
      parsed.words.push_back(host_path_of(words[++i]));
    } else if (parsed.archive_word.empty() && word.starts_with('-') && is_switch_word(word)) {
      parsed.listing = parsed.listing || word == "-l" || word == "-v";
      parsed.words.push_back(word);
    } else if (parsed.archive_word.empty()) {
      parsed.archive_word = word;
      parsed.archive = host_path_of(word);
      parsed.archive_index = parsed.words.size();
      parsed.words.push_back(parsed.archive);
    } else {
      if (word == "-x")
        parsed.excluding = true;
      else
        (parsed.excluding ? parsed.exclusions : parsed.selection).push_back(word);
      parsed.patterns.push_back(word);
      parsed.words.push_back(word);
    }
  }
  return parsed;
}

void use_member_names(UnzipCommand& command, const std::vector<std::string>& names) {
  if (command.archive_word.empty())
    return;
  std::vector<std::string> words(command.words.begin(),
                                 command.words.begin() + command.archive_index + 1);
  for (size_t i = command.archive_index + 1; i < command.words.size(); ++i) {
    const std::string& word = command.words[i];
    if (word == "-d" && i + 1 < command.words.size()) {
      words.push_back(word);
      words.push_back(command.words[++i]);
      continue;
    }
    std::vector<std::string> replaced = member_words(word, names);
    words.insert(words.end(), replaced.begin(), replaced.end());
  }
  std::vector<std::string> patterns;
  for (const std::string& pattern : command.patterns) {
    std::vector<std::string> replaced = member_words(pattern, names);
    patterns.insert(patterns.end(), replaced.begin(), replaced.end());
  }
  command.words = words;
  command.patterns = patterns;
}

bool command_selects(const UnzipCommand& command, const std::string& name) {
  auto matches = [&name](const std::vector<std::string>& patterns) {
    for (const std::string& pattern : patterns) {
      if (member_pattern_matches(pattern, name))
        return true;
    }
    return false;
  };
  return (command.selection.empty() || matches(command.selection)) &&
         !matches(command.exclusions);
}
