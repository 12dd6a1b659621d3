#include "dos_command/command_line.h"

#include <cstring>

#include "dos_command/blanks.h"
#include "platform/path_text.h"

namespace {

// A redirection target: blanks skipped, then a word up to a blank or a special '<', '>'
// or '|'; double quotes group it and are removed. `position` moves behind it.
std::string read_target(const std::string& text, const std::vector<bool>& special,
                        size_t& position) {
  skip_blanks(text, position);
  std::string target;
  bool quoted = false;
  while (position < text.size()) {
    char c = text[position];
    if (c == '"') {
      quoted = !quoted;
    } else if (!quoted &&
               (is_blank(c) || (special[position] && (c == '<' || c == '>' || c == '|')))) {
      break;
    } else {
      target += c;
    }
    ++position;
  }
  return target;
}

} // namespace

std::vector<bool> special_byte_mask(const std::string& line) {
  std::vector<bool> special = sjis_second_byte_map(line);
  special.flip();
  return special;
}

std::vector<std::string> split_pipeline(const std::string& line) {
  std::vector<bool> special = special_byte_mask(line);
  std::vector<std::string> parts;
  std::string current;
  bool quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    char c = line[i];
    if (c == '"')
      quoted = !quoted;
    if (c == '|' && special[i] && !quoted) {
      parts.push_back(current);
      current.clear();
    } else {
      current += c;
    }
  }
  parts.push_back(current);
  return parts;
}

ParsedSegment parse_redirections(const std::string& segment) {
  std::vector<bool> special = special_byte_mask(segment);
  ParsedSegment parsed;
  bool quoted = false;
  size_t i = 0;
  while (i < segment.size()) {
    char c = segment[i];
    if (c == '"')
      quoted = !quoted;
    if (quoted || !special[i] || (c != '<' && c != '>')) {
      parsed.text += c;
      ++i;
      continue;
    }
    bool append = c == '>' && i + 1 < segment.size() && segment[i + 1] == '>';
    i += append ? 2 : 1;
    std::string target = read_target(segment, special, i);
    if (target.empty())
      parsed.valid = false;
    if (c == '<') {
      parsed.input = target;
    } else {
      parsed.output = target;
      parsed.append = append;
    }
  }
  return parsed;
}

namespace {

std::vector<std::string> split_at(const std::string& text, const char* separators) {
  std::vector<std::string> words;
  std::string current;
  bool in_word = false;
  bool quoted = false;
  for (char c : text) {
    if (c == '"') {
      quoted = !quoted;
      in_word = true;
    } else if (!quoted && std::strchr(separators, c) && c != 0) {
      if (in_word)
        words.push_back(current);
      current.clear();
      in_word = false;
    } else {
      current += c;
      in_word = true;
    }
  }
  if (in_word)
    words.push_back(current);
  return words;
}

} // namespace

std::vector<std::string> split_words(const std::string& text) {
  return split_at(text, " \t");
}

std::vector<std::string> split_parameters(const std::string& text) {
  return split_at(text, " \t,;=");
}

CommandName split_command_name(const std::string& text,
                               bool (*names_builtin)(const std::string& name)) {
  CommandName command;
  size_t end = 0;
  if (!text.empty() && text[0] == '"') {
    command.quoted = true;
    size_t close = text.find('"', 1);
    command.name = text.substr(1, close == std::string::npos ? std::string::npos : close - 1);
    end = close == std::string::npos ? text.size() : close + 1;
  } else {
    while (end < text.size() && !is_blank(text[end]))
      ++end;
    command.name = text.substr(0, end);
    size_t mark = command.name.find_first_of(".\\/");
    if (mark != std::string::npos && mark > 0 && names_builtin(command.name.substr(0, mark))) {
      command.name.resize(mark);
      command.argument = text.substr(mark);
      command.delimiter = text[mark];
      return command;
    }
  }
  if (end < text.size() && is_blank(text[end]))
    command.delimiter = text[end++];
  command.argument = text.substr(end);
  return command;
}

std::string without_quotes(const std::string& word) {
  std::string text;
  for (char c : word) {
    if (c != '"')
      text += c;
  }
  return text;
}
