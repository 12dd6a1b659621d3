#include "interpreter/builtin_files.h"

#include <algorithm>
#include <optional>

#include "cycle/reach.h"
#include "cycle/unpacked_links.h"
#include "dos_command/command_line.h"
#include "dos_command/dos_words.h"
#include "dos_command/interpreter_output.h"
#include "interpreter/confirmation.h"
#include "interpreter/file_patterns.h"
#include "interpreter/missing_parameter.h"
#include "platform/ascii_case.h"
#include "platform/console.h"
#include "platform/dos_entries.h"
#include "platform/dos_path.h"
#include "platform/dos_wildcards.h"
#include "platform/file_search.h"
#include "platform/host_files.h"
#include "platform/standard_streams.h"
#include "platform/tree_walk.h"

namespace {

// XCOPY's exit codes, as batch files test them with IF ERRORLEVEL.
constexpr int xcopy_done = 0;        // the files were copied
constexpr int xcopy_none_found = 1;  // there was no file to copy
constexpr int xcopy_refused = 4;     // a bad switch, path or drive: nothing was copied
constexpr int xcopy_write_error = 5; // a file or directory could not be written

struct XcopyRequest {
  std::string source_dir;      // DOS, empty or ending in a separator (or "X:")
  std::string pattern;         // the names to copy in each directory
  std::string target_dir;      // DOS, ending in a separator, or empty for the current one
  bool subdirectories = false; // /S
  bool empty_ones = false;     // /E: also subdirectories with nothing to copy
  bool ask = false;            // /P: each file only when the answer is Y
  bool wait = false;           // /W: a key first
};

// What a copy came to: files found to copy, files copied, and whether all were written.
struct XcopyCount {
  size_t found = 0;
  size_t copied = 0;
  bool written = true;
};

// True for a word that is one of XCOPY's switches, or looks like one ("/X", "/-Y", "/D:date").
bool is_xcopy_switch(const std::string& word) {
  return is_switch_word(word) || equals_ignoring_case(word, "/-Y") ||
         (word.size() >= 2 && word[0] == '/' && (word[1] == 'D' || word[1] == 'd') &&
          (word.size() == 2 || word[2] == ':'));
}

// Takes a switch into the request. /S, /E, /P and /W act; /A, /M, /V, /Y, /-Y and /D:date
// are accepted and copy every file (the host keeps no archive attribute, so every file
// counts as changed). False after "Invalid switch" for any other.
bool take_switch(const std::string& word, XcopyRequest& request) {
  std::string upper = upper_ascii(word);
  if (upper == "/S")
    request.subdirectories = true;
  else if (upper == "/E")
    request.empty_ones = true;
  else if (upper == "/P")
    request.ask = true;
  else if (upper == "/W")
    request.wait = true;
  else if (upper != "/A" && upper != "/M" && upper != "/V" && upper != "/Y" && upper != "/-Y" &&
           !upper.starts_with("/D")) {
    print_message("Invalid switch - " + shown_name(word));
    return false;
  }
  return true;
}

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
// `written` turns false when a file could not be written.
void copy_tree(const XcopyRequest& request, FileHandle source_top, CopyTarget& target,
               XcopyCount& count) {
  TreeWalk source;
  if (!start_tree_walk(source, std::move(source_top), false))
    return;
  std::string relative; // the source's current directory below the top, for messages
  bool& written = count.written;
  written = prepare_directory(request, source, target, request.target_dir);
  if (!written)
    return;
  for (TreeStep step = next_tree_step(source); step.kind != TreeStepKind::end;
       step = next_tree_step(source)) {
    const std::string& name = step.entry.name;
    if (step.kind == TreeStepKind::left_directory) {
      relative.resize(relative.size() - name.size() - 1);
      if (target.chain.above.size() > tree_depth(source) && !go_up(target.chain)) {
        written = false;
        return;
      }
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
    ++count.found;
    if (request.ask && !answered_yes(shown_name(shown_source) + " (Y/N)?"))
      continue;
    if (same_entry(source.chain.directory, target.chain.directory) ||
        !copy_entry(source.chain.directory, name, target.chain.directory)) {
      print_message("File creation error - " + shown_name(request.target_dir + relative + name));
      written = false;
      continue;
    }
    if (!request.ask)
      print_lines(shown_name(shown_source) + "\n");
    ++count.copied;
  }
}

// The start of the copy, once the command is found sound: the first line, and with /W a key.
void begin_copy(const XcopyRequest& request) {
  if (request.wait) {
    print_lines("Press any key to begin copying file(s)");
    wait_for_key();
    print_lines("\n");
  }
  print_lines("Reading source file(s)...\n");
}

// The last line, the count right-aligned, and the exit code it comes to.
int end_copy(const XcopyCount& count, const std::string& source) {
  if (count.found == 0 && count.written)
    print_message("File not found - " + shown_name(source));
  print_lines(right_aligned(std::to_string(count.copied), 9) + " File(s) copied\n");
  if (!count.written)
    return xcopy_write_error;
  return count.found == 0 ? xcopy_none_found : xcopy_done;
}

// One file to a name that is no directory: that file copied under the name, read by its
// path and written as COPY writes one (never through a link).
int copy_single_file(const XcopyRequest& request, const std::string& source,
                     const std::string& target) {
  HostPath from = translate_source_path(source);
  HostPath to = translate_path(target);
  if (!from.valid || !to.valid) {
    print_message("Invalid drive specification");
    return xcopy_refused;
  }
  if (from.device != DosDevice::none || to.device != DosDevice::none) {
    print_message(std::string("Cannot XCOPY ") + (from.device != DosDevice::none ? "from" : "to") +
                  " a reserved device");
    return xcopy_refused;
  }
  if (from.path == to.path) {
    print_message("File cannot be copied onto itself");
    return xcopy_refused;
  }
  if (passes_through_unpacked_link(target)) {
    print_message("Access denied");
    return xcopy_refused;
  }
  begin_copy(request);
  XcopyCount count;
  std::string bytes;
  if (!host_file_status(from.path, true).is_regular || !read_host_file(from.path, bytes))
    return end_copy(count, source);
  ++count.found;
  if (request.ask && !answered_yes(shown_name(source) + " (Y/N)?"))
    return end_copy(count, source);
  if (!write_host_file(to.path, bytes)) {
    print_message("File creation error - " + shown_name(target));
    count.written = false;
    return end_copy(count, source);
  }
  if (!request.ask)
    print_lines(shown_name(source) + "\n");
  ++count.copied;
  return end_copy(count, source);
}

} // namespace

int run_xcopy(CommandState&, const CommandName& command) {
  XcopyRequest request;
  std::vector<std::string> paths;
  for (const std::string& word : command_words(command.argument, "ADEMPSVWY")) {
    if (!is_xcopy_switch(word))
      paths.push_back(word);
    else if (!take_switch(word, request))
      return xcopy_refused;
  }
  request.empty_ones = request.empty_ones && request.subdirectories;
  if (paths.empty()) {
    required_parameter_missing();
    return xcopy_refused;
  }
  if (paths.size() > 2) {
    print_message("Too many parameters - " + shown_name(paths[2]));
    return xcopy_refused;
  }
  std::string target = paths.size() > 1 ? paths[1] : "";
  if (outside_reach(paths[0]) || outside_reach(target))
    return xcopy_refused;
  if (has_wildcards(target) && !split_dos_name(target).name.empty() &&
      (has_wildcards(split_dos_name(paths[0]).name) || names_directory(paths[0]))) {
    print_message("Invalid path"); // a directory is never named with '*' or '?'
    return xcopy_refused;
  }
  if (!has_wildcards(split_dos_name(paths[0]).name) && !names_directory(paths[0]) &&
      !split_dos_name(target).name.empty() && !names_directory(target))
    return copy_single_file(request, paths[0], target);
  DosName source = split_dos_name(pattern_for_path(paths[0]));
  request.source_dir = source.directory;
  request.pattern = source.name;
  request.target_dir = as_directory(target);
  HostPath source_host = translate_path(request.source_dir);
  HostPath target_host = translate_path(request.target_dir);
  if (!source_host.valid || !target_host.valid) {
    print_message("Invalid drive specification");
    return xcopy_refused;
  }
  if (source_host.path == target_host.path) {
    print_message("File cannot be copied onto itself");
    return xcopy_refused;
  }
  if (request.subdirectories && host_path_below(source_host.path, target_host.path)) {
    print_message("Cannot perform a cyclic copy");
    return xcopy_refused;
  }
  // Nothing is written through an unpacked link, nor below one.
  if (passes_through_unpacked_link(request.target_dir)) {
    print_message("Access denied");
    return xcopy_refused;
  }
  begin_copy(request);
  XcopyCount count;
  CopyTarget into{request.target_dir, false, DirectoryChain()};
  FileSearch top = found_entries(request.source_dir + "*.*", search_attribute_directories);
  copy_tree(request, std::move(top.directory), into, count);
  return end_copy(count, paths[0]);
}
