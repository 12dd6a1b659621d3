#include "command/builtin_files.h"

#include <optional>

#include "command/command_line.h"
#include "command/dos_words.h"
#include "command/file_patterns.h"
#include "command/interpreter_output.h"
#include "command/reach.h"
#include "platform/ascii_case.h"
#include "platform/dos_path.h"
#include "platform/files.h"
#include "platform/unpacked_links.h"

int run_attrib(CommandState&, const CommandName& command) {
  std::optional<bool> read_only;
  std::vector<std::string> paths;
  for (const std::string& word : split_words(command.argument)) {
    if (word.size() == 2 && (word[0] == '+' || word[0] == '-')) {
      char attribute = upper_ascii(word.substr(1))[0];
      if (attribute == 'R')
        read_only = word[0] == '+';
      else if (attribute != 'A' && attribute != 'S' && attribute != 'H') {
        print_message("Invalid switch - " + word);
        return 1;
      }
    } else if (!is_switch_word(word)) {
      paths.push_back(word);
    }
  }
  std::string path = paths.empty() ? "*.*" : paths[0];
  if (outside_reach(path))
    return 1;
  if (read_only && passes_through_unpacked_link(path)) {
    print_message("Access denied");
    return 1;
  }
  std::string pattern = pattern_for_path(path);
  std::string directory = split_dos_name(pattern).directory;
  std::vector<std::string> names = matching_names(pattern, search_attribute_files);
  if (names.empty()) {
    print_message("File not found - " + path);
    return 1;
  }
  int result = 0;
  std::string listing;
  for (const std::string& name : names) {
    std::string file = directory + name;
    if (read_only) {
      if (!set_read_only(file, *read_only)) {
        print_message("Access denied - " + file);
        result = 1;
      }
      continue;
    }
    std::optional<bool> shown = file_is_read_only(file);
    listing +=
        std::string(shown && *shown ? "     R     " : "           ") + full_dos_path(file) + "\n";
  }
  print_text(listing);
  return result;
}
