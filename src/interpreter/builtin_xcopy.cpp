#include "interpreter/builtin_files.h"

#include <algorithm>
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
#include "platform/tree_walk.h"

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

// Where files are copied to: the command's target (made when the first thing goes into it)
// and below it the subdirectories that mirror the source's directories, made as entries
// of the one above as the first thing goes into each, one directory held open whatever
// the depth.
struct CopyTarget {
  std::string top; // the DOS path of the command's target
  bool top_opened = false;
  DirectoryChain chain; // at most as deep as the source walk
};

// Makes the target directory for the source walk's current directory ready, made down to
// it as needed.
bool open_target(CopyTarget& target, const TreeWalk& source) {
  if (!target.top_opened) {
    if (!target.top.empty() && !is_directory(target.top) &&
        make_directory(target.top) != Creation::created)
      return false;
    if (!start_directory_chain(target.chain,
                               open_dos_directory(target.top.empty() ? "." : target.top)))
      return false;
    target.top_opened = true;
  }
  for (size_t depth = tree_depth(source); target.chain.above.size() < depth;) {
    const std::string& name = source.levels[target.chain.above.size() + 1].name;
    if (!make_directory_entry(target.chain.directory, name) || !go_down(target.chain, name))
      return false;
  }
  return true;
}

// Copies the found file `name` into the target directory under the same name: read as the
// entry of its directory, written as an entry of the target, neither through a link.
bool copy_entry(const FileHandle& source, const std::string& name, const FileHandle& target) {
  std::string bytes;
  if (!read_all(open_file_entry(source, name, OpenMode::read), bytes))
    return false;
  FileHandle copy = open_file_entry(target, name, OpenMode::write);
  bool written = write_all(copy, bytes);
  return copy.close() && written;
}

// The files that XCOPY copies from a directory, and the subdirectories it goes into: no
// hidden names, links count as files (and are never followed).
bool copies_file(const XcopyRequest& request, const TreeEntry& entry) {
  return (entry.type == EntryType::file || entry.type == EntryType::link) &&
         wildcard_matches(request.pattern, entry.name);
}

bool is_listed(const TreeEntry& entry) {
  return !entry.name.empty() && entry.name[0] != '.';
}

// A directory of the source walk entered: its target is made ready when it gets files
// (or, with /E, always); false, after a message, when it cannot be.
bool prepare_directory(const XcopyRequest& request, const TreeWalk& source, CopyTarget& target,
                       const std::string& shown_target) {
  const std::vector<TreeEntry>& entries = source.levels.back().entries;
  bool gets_files = std::any_of(entries.begin(), entries.end(), [&](const TreeEntry& entry) {
    return is_listed(entry) && copies_file(request, entry);
  });
  if ((gets_files || request.empty_ones) && !open_target(target, source)) {
    print_message("Unable to create directory - " + shown_name(shown_target));
    return false;
  }
  return true;
}

// Copies the matching files of the source directory, then (with /S) those of its
// subdirectories, each reached as an entry of the directory above it: a found name is
// never joined into a path again, no link is followed, and nothing is written through one.
// False when a file could not be written.
bool copy_tree(const XcopyRequest& request, FileHandle source_top, CopyTarget& target,
               size_t& copied) {
  TreeWalk source;
  if (!start_tree_walk(source, std::move(source_top), false))
    return true;
  std::string relative; // the source's current directory below the top, for messages
  bool written = prepare_directory(request, source, target, request.target_dir);
  if (!written)
    return false;
  for (TreeStep step = next_tree_step(source); step.kind != TreeStepKind::end;
       step = next_tree_step(source)) {
    const std::string& name = step.entry.name;
    if (step.kind == TreeStepKind::left_directory) {
      relative.resize(relative.size() - name.size() - 1);
      if (target.chain.above.size() > tree_depth(source) && !go_up(target.chain))
        return false;
      continue;
    }
    if (!is_listed(step.entry))
      continue;
    std::string shown_source = request.source_dir + relative + name;
    bool directory = step.entry.type == EntryType::directory;
    if ((!directory && !copies_file(request, step.entry)) || (directory && !request.subdirectories))
      continue;
    if (refused_as_target_name(name, shown_source)) {
      written = false;
      continue;
    }
    if (directory) {
      if (!enter_tree_directory(source, name))
        continue;
      relative += name + "\\";
      if (!prepare_directory(request, source, target, request.target_dir + relative)) {
        written = false;
        skip_rest_of_directory(source);
      }
      continue;
    }
    if (same_entry(source.chain.directory, target.chain.directory) ||
        !copy_entry(source.chain.directory, name, target.chain.directory)) {
      print_message("File creation error - " + shown_name(request.target_dir + relative + name));
      written = false;
      continue;
    }
    print_lines(shown_name(shown_source) + "\n");
    ++copied;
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
  CopyTarget into{request.target_dir, false, DirectoryChain()};
  FileSearch top = found_entries(request.source_dir + "*.*", search_attribute_directories);
  bool written = copy_tree(request, std::move(top.directory), into, copied);
  if (copied == 0 && written)
    print_message("File not found - " + paths[0]);
  print_lines(std::to_string(copied) + " File(s) copied\n");
  return copied > 0 && written ? 0 : 1;
}
