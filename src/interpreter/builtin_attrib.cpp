#include "interpreter/builtin_files.h"

#include <optional>

#include "cycle/reach.h"
#include "cycle/unpacked_links.h"
#include "dos_command/command_line.h"
#include "dos_command/dos_words.h"
#include "dos_command/interpreter_output.h"
#include "interpreter/file_patterns.h"
#include "platform/ascii_case.h"
#include "platform/console.h"
#include "platform/dos_path.h"
#include "platform/file_search.h"

int run_attrib(CommandState&, const CommandName& command) {
  std::optional<bool> read_only;
  std::vector<std::string> paths;
  for (const std::string& word : split_words(command.argument)) {
    if (word.size() == 2 && (word[0] == '+' || word[0] == '-')) {
      char attribute = upper_ascii(word.substr(1))[0];
      if (attribute == 'R')
        read_only = word[0] == '+';
      else if (attribute != 'A' && attribute != 'S' && attribute != 'H') {
        print_message("Invalid switch - " + shown_name(word));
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
  // Each file found is changed or shown as the entry of the directory searched.
  std::string pattern = pattern_for_path(path);
  std::string directory = split_dos_name(pattern).directory;
  FileSearch found = found_entries(pattern, search_attribute_files);
  if (found.names.empty()) {
    print_message("File not found - " + shown_name(path));
    return 1;
  }
  std::string full_directory = full_directory_prefix(directory);
  int result = 0;
  std::string listing;
  for (const std::string& name : found.names) {
    if (read_only) {
      if (!set_found_read_only(found, name, *read_only)) {
        print_message("Access denied - " + shown_name(directory + name));
        result = 1;
      }
      continue;
    }
    std::optional<bool> shown = found_file_is_read_only(found, name);
    // The columns of MS-DOS's listing: A (every host file counts as changed since a backup:
    // the host keeps no archive attribute), then R.
    listing += std::string(shown && *shown ? "A    R     " : "A          ") +
               shown_name(full_directory + name) + "\n";
  }
  print_lines(listing);
  return result;
}
