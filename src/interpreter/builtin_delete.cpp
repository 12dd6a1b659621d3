#include "interpreter/builtin_files.h"

#include "cycle/reach.h"
#include "dos_command/dos_words.h"
#include "dos_command/interpreter_output.h"
#include "interpreter/confirmation.h"
#include "interpreter/file_patterns.h"
#include "interpreter/missing_parameter.h"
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
  std::vector<std::string> paths = non_switch_words(split_words(command.argument));
  if (paths.empty())
    return required_parameter_missing();
  // A link is deleted itself: never the files of a directory it points to, and never
  // through a link on the way.
  if (path_refused(paths[0]))
    return 1;
  std::string pattern = names_link(paths[0]) ? paths[0] : pattern_for_path(paths[0]);
  if (names_every_file(split_dos_name(pattern).name) &&
      !answered_yes("All files in directory will be deleted!\nAre you sure (Y/N)?"))
    return 0;
  FileSearch found = found_entries(pattern, search_attribute_files);
  if (found.names.empty()) {
    print_message("File not found");
    return 1;
  }
  int result = 0;
  for (const std::string& name : found.names) {
    if (!delete_found_file(found, name)) {
      print_message("Access denied");
      result = 1;
    }
  }
  return result;
}
