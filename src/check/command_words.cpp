#include "check/command_words.h"

#include <algorithm>
#include <cctype>

#include "cycle/private_programs.h"
#include "dos_command/blanks.h"
#include "interpreter/builtins.h"
#include "platform/ascii_case.h"
#include "platform/environment.h"
#include "platform/host_files.h"
#include "platform/search_path.h"

namespace {

const char* const program_extensions[] = {"", ".com", ".exe", ".bat"};

// The word without a ".COM", ".EXE" or ".BAT" extension.
std::string without_program_extension(const std::string& word) {
  std::string lower = lower_ascii(word);
  for (const char* extension : {".com", ".exe", ".bat"}) {
    if (lower.size() > 4 && lower.ends_with(extension))
      return word.substr(0, word.size() - 4);
  }
  return word;
}

// The programs beside this one: morvide, mvcommand and the checker.
bool beside_this_program(const std::string& name) {
  std::string own = own_program_path();
  std::string dir = own.substr(0, own.rfind('/') + 1);
  HostFileStatus status = host_file_status(dir + lower_ascii(name), true);
  return !name.empty() && name.find('/') == std::string::npos && status.is_executable;
}

bool on_search_path(const std::string& name) {
  for (const char* extension : program_extensions) {
    if (find_in_search_path(name + extension, "") ||
        find_in_search_path(lower_ascii(name) + extension, ""))
      return true;
  }
  return false;
}

// Edits between two words, a swap of neighbours counting as one ("tpye" is one from
// "type").
size_t edit_distance(const std::string& a, const std::string& b) {
  std::vector<std::vector<size_t>> d(a.size() + 1, std::vector<size_t>(b.size() + 1));
  for (size_t i = 0; i <= a.size(); ++i)
    d[i][0] = i;
  for (size_t j = 0; j <= b.size(); ++j)
    d[0][j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    for (size_t j = 1; j <= b.size(); ++j) {
      size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
    }
  }
  return d[a.size()][b.size()];
}

} // namespace

std::string plain_command_word(const std::string& line) {
  size_t start = 0;
  while (start < line.size() && (is_blank(line[start]) || line[start] == '@'))
    ++start;
  size_t end = start;
  while (end < line.size() && !is_blank(line[end]) &&
         std::string("/<>|").find(line[end]) == std::string::npos)
    ++end;
  std::string word = line.substr(start, end - start);
  if (word.find_first_of("\\:$%\"*?") != std::string::npos)
    return "";
  return word;
}

bool known_command(const std::string& word) {
  std::string name = without_program_extension(word);
  // "ECHO." runs ECHO, as on MS-DOS.
  std::string before_dot = word.substr(0, word.find('.'));
  return is_builtin_name(name) || is_builtin_name(before_dot) || is_private_program_name(name) ||
         beside_this_program(name) || beside_this_program(word) || on_search_path(word) ||
         on_search_path(name);
}

std::string near_command(const std::string& word) {
  // Two letters are too few to tell a misspelling from another program's name.
  if (word.size() < 3 || !std::all_of(word.begin(), word.end(), [](char c) {
        return std::isalpha(static_cast<unsigned char>(c));
      }))
    return "";
  if (known_command(word))
    return "";
  std::vector<std::string> commands = builtin_names();
  for (const std::string& name : private_program_names())
    commands.push_back(name);
  commands.push_back("morvide");
  const std::string lower = lower_ascii(word);
  std::string nearest;
  size_t nearest_distance = 3;
  for (const std::string& command : commands) {
    // Two edits only between long words of about the same length: "pkunzip" is another
    // program, no misspelt "unzip".
    size_t longer = std::max(lower.size(), command.size());
    size_t shorter = std::min(lower.size(), command.size());
    size_t allowed = shorter >= 5 && longer - shorter <= 1 ? 2 : 1;
    size_t distance = edit_distance(lower, lower_ascii(command));
    if (distance <= allowed && distance < nearest_distance) {
      nearest = command;
      nearest_distance = distance;
    }
  }
  return nearest;
}

bool names_member(const std::string& word, const std::vector<std::string>& members) {
  for (const std::string& member : members) {
    std::string name = member.substr(member.find_last_of("\\/") + 1);
    for (const char* extension : program_extensions) {
      if (equals_ignoring_case(word + extension, name))
        return true;
    }
  }
  return false;
}
