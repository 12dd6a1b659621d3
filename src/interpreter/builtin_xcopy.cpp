#include "interpreter/builtin_files.h"

#include <optional>

#include "cycle/reach.h"
#include "cycle/unpacked_links.h"
#include "dos_command/command_line.h"
#include "dos_command/dos_words.h"
#include "dos_command/interpreter_output.h"
#include "interpreter/file_patterns.h"
#include "interpreter/missing_parameter.h"
#include "platform/ascii_case.h"
#include "platform/console.h"
#include "platform/dos_entries.h"
#include "platform/dos_path.h"
#include "platform/dos_wildcards.h"
#include "platform/file_search.h"
#include "platform/host_files.h"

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

// A directory that files are copied into, made when the first thing goes into it: the
// command's target by its DOS path, a subdirectory as an entry of its parent's handle.
struct TargetDirectory {
  TargetDirectory* parent = nullptr; // none for the command's target
  std::string name;                  // the DOS path of the command's target, else the entry
  std::string shown;                 // DOS path for messages, ending in a separator or empty
  FileHandle handle;
};

bool open_target(TargetDirectory& target) {
  if (target.handle.is_open())
    return true;
  if (!target.parent) {
    if (!target.name.empty() && !is_directory(target.name) &&
        make_directory(target.name) != Creation::created)
      return false;
    target.handle = open_dos_directory(target.name.empty() ? "." : target.name);
  } else if (open_target(*target.parent) &&
             make_directory_entry(target.parent->handle, target.name)) {
    target.handle = open_directory_entry(target.parent->handle, target.name);
  }
  return target.handle.is_open();
}

// Copies the found file `name` into the target directory under the same name: read as the
// entry of its directory, written as an entry of the target, neither through a link.
bool copy_entry(const FileSearch& source, const std::string& name, const TargetDirectory& target) {
  std::string bytes;
  if (!read_all(open_found_file(source, name), bytes))
    return false;
  FileHandle copy = open_file_entry(target.handle, name, OpenMode::write);
  bool written = write_all(copy, bytes);
  return copy.close() && written;
}

// Copies the matching files of one searched directory, then (with /S) its subdirectories,
// each an entry of the directory above it: a found name is never joined into a path again,
// no link is followed, and nothing is written through one. False when a file could not be
// written.
bool copy_directory(const XcopyRequest& request, const FileSearch& source,
                    const std::string& source_dir, TargetDirectory& target, size_t& copied) {
  bool written = true;
  std::vector<std::string> files;
  std::vector<std::string> subdirectories;
  for (const std::string& name : source.names) {
    if (directory_entry_type(source.directory, name) == EntryType::directory)
      subdirectories.push_back(name);
    else if (wildcard_matches(request.pattern, name))
      files.push_back(name);
  }
  if ((!files.empty() || request.empty_ones) && !open_target(target)) {
    print_message("Unable to create directory - " + shown_name(target.shown));
    return false;
  }
  for (const std::string& name : files) {
    if (refused_as_target_name(name, source_dir + name)) {
      written = false;
      continue;
    }
    if (same_entry(source.directory, target.handle) || !copy_entry(source, name, target)) {
      print_message("File creation error - " + shown_name(target.shown + name));
      written = false;
      continue;
    }
    print_text(shown_name(source_dir + name) + "\n");
    ++copied;
  }
  if (!request.subdirectories)
    return written;
  for (const std::string& name : subdirectories) {
    if (refused_as_target_name(name, source_dir + name)) {
      written = false;
      continue;
    }
    FileSearch below = search_found_directory(source, name, "*.*", search_attribute_directories);
    TargetDirectory below_target{&target, name, target.shown + name + "\\", FileHandle()};
    if (below.directory.is_open())
      written =
          copy_directory(request, below, source_dir + name + "\\", below_target, copied) && written;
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
  if (paths.empty())
    return required_parameter_missing();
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
  // Nothing is written through an unpacked link, nor below one.
  if (passes_through_unpacked_link(request.target_dir)) {
    print_message("Access denied");
    return 1;
  }
  size_t copied = 0;
  TargetDirectory into{nullptr, request.target_dir, request.target_dir, FileHandle()};
  bool written = copy_directory(
      request, found_entries(request.source_dir + "*.*", search_attribute_directories),
      request.source_dir, into, copied);
  if (copied == 0 && written)
    print_message("File not found - " + paths[0]);
  print_text(std::to_string(copied) + " File(s) copied\n");
  return copied > 0 && written ? 0 : 1;
}
