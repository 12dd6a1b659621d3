#include "interpreter/builtin_files.h"

#include <cstdio>

#include "cycle/reach.h"
#include "cycle/unpacked_links.h"
#include "dos_command/dos_words.h"
#include "dos_command/interpreter_output.h"
#include "interpreter/dos_devices.h"
#include "interpreter/file_patterns.h"
#include "interpreter/missing_parameter.h"
#include "platform/ascii_case.h"
#include "platform/console.h"
#include "platform/dos_path.h"
#include "platform/drives.h"
#include "platform/file_search.h"
#include "platform/host_files.h"
#include "platform/path_text.h"

namespace {

constexpr char ctrl_z = 0x1A;

std::string padded(const std::string& text, size_t width) {
  return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}

// The directory a listing shows: the pattern's directory part, or the current directory.
std::string shown_directory(const std::string& directory_part) {
  if (directory_part.empty())
    return full_current_directory();
  if (directory_part.size() > 1 &&
      last_separator_index(directory_part) == directory_part.size() - 1)
    return directory_part.substr(0, directory_part.size() - 1);
  return directory_part;
}

} // namespace

int run_dir(CommandState&, const CommandName& command) {
  std::vector<std::string> words = split_words(command.argument);
  bool wide = false;
  bool bare = false;
  for (const std::string& word : words) {
    if (is_switch_word(word) && equals_ignoring_case(word.substr(1), "W"))
      wide = true;
    if (is_switch_word(word) && equals_ignoring_case(word.substr(1), "B"))
      bare = true;
  }
  std::vector<std::string> paths = non_switch_words(words);
  if (outside_reach(paths.empty() ? "" : paths[0]))
    return 1;
  std::string pattern = pattern_for_path(paths.empty() ? "" : paths[0]);
  DosName parts = split_dos_name(pattern);
  // DIR, unlike the other commands, lists "NAME.*" for a name without '.': "DIR *" shows
  // every file, as on MS-DOS.
  if (parts.name.find('.') == std::string::npos)
    pattern += ".*";
  std::vector<std::string> names = found_entries(pattern, search_attribute_directories).names;
  if (names.empty()) {
    print_message("File not found");
    return 1;
  }
  if (bare) {
    std::string listing;
    for (const std::string& name : names)
      listing += shown_name(name) + "\n";
    print_lines(listing);
    return 0;
  }
  std::string host_directory = translate_path(parts.directory).path;
  std::string listing = " Directory of " + shown_name(shown_directory(parts.directory)) + "\n\n";
  uint64_t total = 0;
  for (size_t i = 0; i < names.size(); ++i) {
    HostFileStatus status = host_file_status(join_host_path(host_directory, {names[i]}), false);
    total += status.is_directory ? 0 : status.size;
    // A name found on disk may come from an archive: never a raw control byte on screen.
    std::string name = shown_name(names[i]);
    if (wide) {
      std::string entry = status.is_directory ? "[" + name + "]" : name;
      listing += (i + 1) % 5 == 0 || i + 1 == names.size() ? entry + "\n" : padded(entry, 15) + " ";
    } else {
      std::string size = status.is_directory ? "<DIR>" : std::to_string(status.size);
      listing += right_aligned(size, 14) + "  " + name + "\n";
    }
  }
  listing += right_aligned(std::to_string(names.size()), 9) + " file(s)" +
             right_aligned(std::to_string(total), 15) + " bytes\n";
  print_lines(listing);
  return 0;
}

int run_type(CommandState&, const CommandName& command) {
  std::vector<std::string> paths = non_switch_words(split_words(command.argument));
  if (paths.empty())
    return required_parameter_missing();
  if (outside_reach(paths[0]))
    return 1;
  HostPath host = translate_source_path(paths[0]);
  if (host.valid && host.device != DosDevice::none) {
    print_text(device_input(host.device));
    return 0;
  }
  std::string bytes;
  if (!host.valid || !read_host_file(host.path, bytes)) {
    print_message("File not found - " + shown_name(paths[0]));
    return 1;
  }
  size_t end = bytes.find(ctrl_z);
  print_text(end == std::string::npos ? bytes : bytes.substr(0, end));
  return 0;
}
