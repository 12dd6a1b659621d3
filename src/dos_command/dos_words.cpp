#include "dos_command/dos_words.h"

#include "platform/ascii_case.h"
#include "platform/dos_path.h"
#include "platform/host_files.h"
#include "platform/path_text.h"

namespace {

bool is_ascii_alphanumeric(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

} // namespace

bool is_switch_word(const std::string& word) {
  if (word.size() < 2 || (word[0] != '/' && word[0] != '-'))
    return false;
  for (size_t i = 1; i < word.size(); ++i) {
    if (!is_ascii_alphanumeric(word[i]))
      return false;
  }
  HostPath host = translate_path(word);
  return !host.valid || !host_file_status(host.path, false).exists;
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
