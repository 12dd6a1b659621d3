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
#include "platform/host_files.h"
#include "platform/unpacked_links.h"

namespace {

struct XcopyRequest {
  std::string source_dir;      // DOS, empty or ending in a separator (or "X:")
  std::string pattern;         // the names to copy in each directory
  std::string target_dir;      // DOS, ending in a separator, or empty for the current one
  bool subdirectories = false; // /S
  bool empty_ones = false;     // /E: also subdirectories with nothing to copy
};

std::string as_directory(const std::string& dos_path) {
  if (dos_path.empty() || split_dos_name(dos_path).name.empty())
    return dos_path;
  return dos_path + "\\";
}

bool ensure_directory(const std::string& dos_path) {
  return dos_path.empty() || is_directory(dos_path) ||
         (!passes_through_unpacked_link(dos_path) && make_directory(dos_path) == Creation::created);
}

// Copies the matching files of one directory, then (with /S) its subdirectories. The
// target directory is made when something goes into it. Links to directories are not
// followed. False when a file could not be written.
bool copy_directory(const XcopyRequest& request, const std::string& source_dir,
                    const std::string& target_dir, size_t& copied) {
  bool written = true;
  std::vector<std::string> names =
      matching_names(source_dir + request.pattern, search_attribute_files);
  if ((!names.empty() || request.empty_ones) && !ensure_directory(target_dir)) {
    print_message("Unable to create directory - " + target_dir);
    return false;
  }
  for (const std::string& name : names) {
    std::string destination = target_dir + name;
    HostPath from = translate_path(source_dir + name);
    HostPath to = translate_path(destination);
    std::string bytes;
    if (from.path == to.path || passes_through_unpacked_link(destination) ||
        !read_host_file(from.path, bytes) || !write_host_file(to.path, bytes)) {
      print_message("File creation error - " + destination);
      written = false;
      continue;
    }
    print_text(source_dir + name + "\n");
    ++copied;
  }
  if (!request.subdirectories)
    return written;
  for (const std::string& name : matching_names(source_dir + "*.*", search_attribute_directories)) {
    std::string below = source_dir + name;
    if (entry_kind(below) == EntryKind::directory && !names_link(below))
      written = copy_directory(request, below + "\\", target_dir + name + "\\", copied) && written;
  }
  return written;
}

} // namespace

int run_xcopy(CommandState& state, const CommandName& command) {
  std::vector<std::string> words = split_words(command.argument);
  XcopyRequest request;
  for (const std::string& word : words) {
    if (is_switch_word(word) && equals_ignoring_case(word, "/S"))
      request.subdirectories = true;
    if (is_switch_word(word) && equals_ignoring_case(word, "/E"))
      request.empty_ones = true;
  }
  request.empty_ones = request.empty_ones && request.subdirectories;
  std::vector<std::string> paths = non_switch_words(words);
  if (paths.empty()) {
    print_message("Required parameter missing");
    return 1;
  }
  std::string target = paths.size() > 1 ? paths[1] : "";
  if (outside_reach(paths[0]) || outside_reach(target))
    return 1;
  if (has_wildcards(target) && !split_dos_name(target).name.empty() &&
      (has_wildcards(split_dos_name(paths[0]).name) || names_directory(paths[0]))) {
    print_message("Invalid path"); // a directory is never named with '*' or '?'
    return 1;
  }
  // One file to a name that is no directory: a copy of that file, as COPY makes it.
  if (!has_wildcards(split_dos_name(paths[0]).name) && !names_directory(paths[0]) &&
      !split_dos_name(target).name.empty() && !names_directory(target))
    return run_copy(state, command);
  DosName source = split_dos_name(pattern_for_path(paths[0]));
  request.source_dir = source.directory;
  request.pattern = source.name;
  request.target_dir = as_directory(target);
  HostPath source_host = translate_path(request.source_dir);
  HostPath target_host = translate_path(request.target_dir);
  if (!source_host.valid || !target_host.valid) {
    print_message("Invalid drive specification");
    return 1;
  }
  if (request.subdirectories && host_path_below(source_host.path, target_host.path) &&
      source_host.path != target_host.path) {
    print_message("Cannot perform a cyclic copy");
    return 1;
  }
  size_t copied = 0;
  bool written = copy_directory(request, request.source_dir, request.target_dir, copied);
  if (copied == 0 && written)
    print_message("File not found - " + paths[0]);
  print_text(std::to_string(copied) + " File(s) copied\n");
  return copied > 0 && written ? 0 : 1;
}
