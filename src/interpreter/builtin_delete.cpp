#include "interpreter/builtin_files.h"

#include "cycle/reach.h"
#include "dos_command/dos_words.h"
#include "dos_command/interpreter_output.h"
#include "interpreter/file_patterns.h"
#include "interpreter/missing_parameter.h"
#include "platform/file_search.h"

int run_delete(CommandState&, const CommandName& command) {
  std::vector<std::string> paths = non_switch_words(split_words(command.argument));
  if (paths.empty())
    return required_parameter_missing();
  // A link is deleted itself: never the files of a directory it points to, and never
  // through a link on the way.
  if (path_refused(paths[0]))
    return 1;
  std::string pattern = names_link(paths[0]) ? paths[0] : pattern_for_path(paths[0]);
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
