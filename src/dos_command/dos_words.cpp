#include "dos_command/dos_words.h"

#include "dos_command/command_line.h"

#include "platform/ascii_case.h"
#include "platform/dos_path.h"
#include "platform/host_files.h"
#include "platform/path_text.h"

namespace {

bool is_ascii_alphanumeric(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// True when the text, read as a DOS path, names something that exists (a link too).
bool names_existing_path(const std::string& text) {
  HostPath host = translate_path(text);
  return host.valid && host_file_status(host.path, false).exists;
}

} // namespace

bool is_switch_word(const std::string& word) {
  if (word.size() < 2 || (word[0] != '/' && word[0] != '-'))
    return false;
  for (size_t i = 1; i < word.size(); ++i) {
    if (!is_ascii_alphanumeric(word[i]))
      return false;
  }
  return !names_existing_path(word);
}

std::vector<std::string> command_words(const std::string& text, const std::string& letters) {
  std::vector<std::string> words;
  for (const std::string& word : split_words(text)) {
    size_t start = 0; // where the text not yet taken begins
    for (size_t i = start; i + 1 < word.size(); ++i) {
      bool glued = word[i] == '/' && letters.find(ascii_upper(word[i + 1])) != std::string::npos &&
                   (i + 2 == word.size() || word[i + 2] == '/') &&
                   !names_existing_path(word.substr(start, i + 2 - start));
      if (!glued)
        continue;
      if (i > start)
        words.push_back(word.substr(start, i - start));
      words.push_back(word.substr(i, 2));
      start = i + 2;
      ++i;
    }
    if (start < word.size())
      words.push_back(word.substr(start));
  }
  return words;
}

std::vector<std::string> non_switch_words(const std::vector<std::string>& words) {
  std::vector<std::string> kept;
  for (const std::string& word : words) {
    if (!is_switch_word(word))
      kept.push_back(word);
  }
  return kept;
}

DosName split_dos_name(const std::string& path) {
  size_t separator = last_separator_index(path);
  size_t start = separator == std::string::npos ? 0 : separator + 1;
  if (start == 0 && path.size() >= 2 && path[1] == ':' && is_ascii_alphanumeric(path[0]) &&
      !(path[0] >= '0' && path[0] <= '9'))
    start = 2;
  return {path.substr(0, start), path.substr(start)};
}

bool has_wildcards(const std::string& name) {
  return name.find_first_of("*?") != std::string::npos;
}

bool holds_separator(const std::string& name) {
  return last_separator_index(name) != std::string::npos;
}

bool reads_as_more_than_a_name(const std::string& name) {
  return holds_separator(name) || needs_interpreter_quotes(name) ||
         name.find_first_of(":+\"") != std::string::npos;
}

bool ends_with_ignoring_case(const std::string& text, const std::string& suffix) {
  return text.size() >= suffix.size() &&
         equals_ignoring_case(text.substr(text.size() - suffix.size()), suffix);
}

std::string with_default_extension(const std::string& word, const std::string& extension) {
  HostPath written = translate_file_path(word);
  if (!written.valid || host_file_status(written.path, true).exists ||
      split_dos_name(word).name.find('.') != std::string::npos)
    return word;
  HostPath extended = translate_file_path(word + extension);
  return extended.valid && host_file_status(extended.path, true).exists ? word + extension : word;
}
