#include "interpreter/builtin_directories.h"

#include "cycle/reach.h"
#include "cycle/unpacked_links.h"
#include "dos_command/blanks.h"
#include "dos_command/dos_words.h"
#include "dos_command/interpreter_output.h"
#include "interpreter/file_patterns.h"
#include "interpreter/missing_parameter.h"
#include "platform/console.h"
#include "platform/dos_entries.h"
#include "platform/dos_path.h"
#include "platform/drives.h"

namespace {

// The argument of CD, MD and RD: the rest of the line, trimmed, quotes removed.
std::string path_argument(const CommandName& command) {
  std::string path;
  for (char c : trim_blanks(command.argument)) {
    if (c != '"')
      path += c;
  }
  return path;
}

} // namespace

int run_drive_change(CommandState&, int drive) {
  if (set_current_drive(drive))
    return 0;
  print_message("Invalid drive specification");
  return 1;
}

int run_chdir(CommandState&, const CommandName& command) {
  std::string path = path_argument(command);
  if (path.empty()) {
    print_lines(shown_name(full_current_directory()) + "\n");
    return 0;
  }
  int drive = drive_alone(path);
  if (drive >= 0) {
    if (!drive_root(drive)) {
      print_message("Invalid drive specification");
      return 1;
    }
    print_lines(shown_name(full_current_directory(drive)) + "\n");
    return 0;
  }
  if (!translate_path(path).valid) {
    print_message("Invalid drive specification");
    return 1;
  }
  if (outside_reach(path))
    return 1;
  if (change_current_directory(path))
    return 0;
  print_message("Invalid directory");
  return 1;
}

int run_mkdir(CommandState&, const CommandName& command) {
  std::string path = path_argument(command);
  if (path.empty())
    return required_parameter_missing();
  if (outside_reach(path))
    return 1;
  if (!passes_through_unpacked_link(path) && !has_wildcards(split_dos_name(path).name) &&
      make_directory(path) == Creation::created)
    return 0;
  print_message("Unable to create directory");
  return 1;
}

int run_rmdir(CommandState&, const CommandName& command) {
  std::string path = path_argument(command);
  if (path.empty())
    return required_parameter_missing();
  if (outside_reach(path))
    return 1;
  HostPath host = translate_path(path);
  if (host.valid && host.device == DosDevice::none && entry_change_refused(host.path))
    return 1;
  if (!passes_through_unpacked_link(path) && remove_directory(path))
    return 0;
  print_message("Invalid path, not directory,");
  print_message("or directory not empty");
  return 1;
}
