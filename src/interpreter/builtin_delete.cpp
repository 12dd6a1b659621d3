#include "interpreter/builtin_files.h"

#include <algorithm>

#include "cycle/reach.h"
#include "dos_command/dos_words.h"
#include "dos_command/interpreter_output.h"
#include "interpreter/confirmation.h"
#include "interpreter/file_patterns.h"
#include "interpreter/missing_parameter.h"
#include "platform/ascii_case.h"
#include "platform/console.h"
#include "platform/file_search.h"

namespace {

// One part of a name pattern in its MS-DOS field of `width` characters, '*' filling the
// rest with '?'.
std::string field_of(const std::string& part, size_t width) {
  std::string field;
  for (char c : part) {
    if (field.size() == width)
      break;
    if (c == '*') {
      field.resize(width, '?');
      break;
    }
    field += c;
  }
  field.resize(width, ' ');
  return field;
}

// True for a name pattern that MS-DOS takes for every file of a directory ("*.*", "*.???",
// "????????.???"): both fields all '?'.
bool names_every_file(const std::string& name_pattern) {
  size_t dot = name_pattern.rfind('.');
  if (dot == std::string::npos)
    return false;
  std::string fields =
      field_of(name_pattern.substr(0, dot), 8) + field_of(name_pattern.substr(dot + 1), 3);
  return fields.find_first_not_of('?') == std::string::npos;
}

} // namespace

int run_delete(CommandState&, const CommandName& command) {
  std::vector<std::string> words = command_words(command.argument, "P");
  bool ask_each = std::any_of(words.begin(), words.end(), [](const std::string& word) {
    return is_switch_word(word) && equals_ignoring_case(word, "/P");
  });
  std::vector<std::string> paths = non_switch_words(words);
  if (paths.empty())
    return required_parameter_missing();
  // A link is deleted itself: never the files of a directory it points to, and never
  // through a link on the way.
  if (path_refused(paths[0]))
    return 1;
  std::string pattern = names_link(paths[0]) ? paths[0] : pattern_for_path(paths[0]);
  if (!ask_each && names_every_file(split_dos_name(pattern).name) &&
      !answered_yes("All files in directory will be deleted!\nAre you sure (Y/N)?"))
    return 0;
  FileSearch found = found_entries(pattern, search_attribute_files);
  if (found.names.empty()) {
    print_message("File not found");
    return 1;
  }
  std::string directory = full_directory_prefix(split_dos_name(pattern).directory);
  int result = 0;
  for (const std::string& name : found.names) {
    if (ask_each && !answered_yes(shown_name(directory + name) + ",    Delete (Y/N)?"))
      continue;
    if (!delete_found_file(found, name)) {
      print_message("Access denied");
      result = 1;
    }
  }
  return result;
}
