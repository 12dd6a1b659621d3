#include "interpreter/builtin_files.h"

#include <algorithm>
#include <memory>

#include "cycle/reach.h"
#include "cycle/unpacked_links.h"
#include "dos_command/command_line.h"
#include "dos_command/dos_words.h"
#include "dos_command/interpreter_output.h"
#include "interpreter/dos_devices.h"
#include "interpreter/file_patterns.h"
#include "interpreter/missing_parameter.h"
#include "platform/ascii_case.h"
#include "platform/console.h"
#include "platform/dos_path.h"
#include "platform/file_search.h"
#include "platform/host_files.h"
#include "platform/path_text.h"

namespace {

std::string copied_line(size_t count) {
  return "        " + std::to_string(count) + " file(s) copied\n";
}

// A file that a COPY source names: its host path (to tell it from the target and to name
// its copy) and, when a search found it, that search, whose directory it is read from; or
// a device.
struct SourceFile {
  std::string host_path;
  std::shared_ptr<const FileSearch> found;
  std::string name;  // the name the search found
  std::string shown; // the source as COPY lists it: as written, or the pattern's directory
                     // with the name found
  DosDevice device = DosDevice::none;
};

// True when the source names files by a pattern or a directory: COPY lists what it finds.
bool searches_files(const std::string& source) {
  std::string pattern = pattern_for_path(source);
  return has_wildcards(split_dos_name(pattern).name) || pattern != source;
}

// The files a COPY source names.
std::vector<SourceFile> source_files(const std::string& source) {
  std::string pattern = pattern_for_path(source);
  DosName parts = split_dos_name(pattern);
  std::vector<SourceFile> files;
  HostPath host = translate_source_path(source);
  if (host.valid && host.device != DosDevice::none) {
    files.push_back({host.path, nullptr, "", source, host.device});
  } else if (searches_files(source)) {
    std::string directory = translate_path(parts.directory).path;
    auto found = std::make_shared<const FileSearch>(found_entries(pattern, search_attribute_files));
    for (const std::string& name : found->names)
      files.push_back({join_host_path(directory, {name}), found, name, parts.directory + name});
  } else if (host.valid && host_file_status(host.path, true).is_regular) {
    files.push_back({host.path, nullptr, "", source});
  }
  return files;
}

// A found file is read as the entry of the directory it was found in, never through a
// link; a file the command named, by its path; a device as device_input reads it.
bool read_source(const SourceFile& source, std::string& bytes) {
  if (source.device != DosDevice::none) {
    bytes = device_input(source.device);
    return true;
  }
  if (!source.found)
    return read_host_file(source.host_path, bytes);
  FileHandle file = open_found_file(*source.found, source.name);
  return file.is_open() && read_all(file, bytes);
}

std::string last_name(const std::string& host_path) {
  return split_host_name(host_path).name;
}

constexpr char ctrl_z = 0x1A;

// A COPY command: sources joined by '+' ("A+B", "A + B", "A+ B"), then the target.
struct CopyRequest {
  std::vector<std::string> sources;
  std::string target;  // empty when none was written
  bool binary = false; // /B: combined files are joined byte for byte
  bool valid = true;   // false: more than one target
};

CopyRequest parse_copy(const std::string& argument) {
  CopyRequest request;
  std::vector<std::string> names;
  std::vector<bool> joined; // the name was joined by '+' to the one before it
  bool plus_pending = false;
  for (const std::string& word : command_words(argument, "ABVY")) {
    if (is_switch_word(word)) {
      if (equals_ignoring_case(word, "/B"))
        request.binary = true;
      else if (equals_ignoring_case(word, "/A"))
        request.binary = false;
      continue;
    }
    size_t start = 0;
    for (;;) {
      size_t plus = word.find('+', start);
      std::string piece = word.substr(start, plus == std::string::npos ? plus : plus - start);
      if (!piece.empty()) {
        names.push_back(piece);
        joined.push_back(plus_pending);
        plus_pending = false;
      }
      if (plus == std::string::npos)
        break;
      plus_pending = true;
      start = plus + 1;
    }
  }
  size_t i = 0;
  while (i < names.size() && (i == 0 || joined[i]))
    request.sources.push_back(names[i++]);
  if (i < names.size())
    request.target = names[i++];
  request.valid = i == names.size();
  return request;
}

// Where a source file goes: into the target directory under its own name, to the name a
// wildcard target gives it, or to the target file.
std::string destination_for(const std::string& source, const std::string& target,
                            const HostPath& target_host, bool into_directory) {
  if (into_directory)
    return join_host_path(target_host.path, {last_name(source)});
  DosName parts = split_dos_name(target);
  if (has_wildcards(parts.name))
    return join_host_path(translate_path(parts.directory).path,
                          {wildcard_target_name(parts.name, last_name(source))});
  return target_host.path;
}

// True, after a message, when the copy's name would take a separator from a found name.
bool takes_separator_from_found_name(const SourceFile& source, const std::string& destination) {
  return source.found && refused_as_target_name(last_name(destination), source.name);
}

int copy_failed(const std::string& message) {
  print_message(message);
  print_lines(copied_line(0));
  return 1;
}

// Writes a copy: a file at `destination`, or into the device the target names (in text
// mode up to the first Ctrl-Z, which ends a text there).
bool write_copy(const HostPath& target_host, const std::string& destination,
                const std::string& bytes, bool binary) {
  if (target_host.device == DosDevice::none)
    return write_host_file(destination, bytes);
  write_to_device(target_host.device, binary ? bytes : bytes.substr(0, bytes.find(ctrl_z)));
  return true;
}

// Joins the sources into one file. In text mode (the default) each source counts up to its
// first Ctrl-Z and the result ends with one. The first source written by name may be the
// target itself ("COPY A+B" appends B to A); any other source that is the target is left out.
int combine_files(const CopyRequest& request, const std::vector<SourceFile>& files,
                  const HostPath& target_host, const std::string& destination) {
  std::string combined;
  bool first_is_named = !has_wildcards(split_dos_name(request.sources[0]).name);
  for (size_t i = 0; i < files.size(); ++i) {
    if (files[i].host_path == destination && !(i == 0 && first_is_named)) {
      print_message("Content of destination lost before copy");
      continue;
    }
    print_lines(shown_name(files[i].shown) + "\n");
    std::string bytes;
    if (!read_source(files[i], bytes))
      continue;
    if (!request.binary)
      bytes = bytes.substr(0, bytes.find(ctrl_z));
    combined += bytes;
  }
  if (!request.binary)
    combined += ctrl_z;
  if (!write_copy(target_host, destination, combined, request.binary))
    return copy_failed("File creation error");
  print_lines(copied_line(1));
  return 0;
}

} // namespace

int run_copy(CommandState&, const CommandName& command) {
  CopyRequest request = parse_copy(command.argument);
  if (request.sources.empty())
    return required_parameter_missing();
  if (!request.valid) {
    print_message("Too many parameters");
    return 1;
  }
  for (const std::string& source : request.sources) {
    if (outside_reach(source)) {
      print_lines(copied_line(0));
      return 1;
    }
  }
  std::vector<SourceFile> files;
  for (const std::string& source : request.sources) {
    for (SourceFile& file : source_files(source))
      files.push_back(std::move(file));
  }
  if (files.empty())
    return copy_failed("File not found - " + shown_name(request.sources[0]));
  bool combine = request.sources.size() > 1;
  // "COPY A+B" joins into the first source.
  std::string target = request.target.empty() && combine ? request.sources[0] : request.target;
  bool into_directory =
      target.empty() || split_dos_name(target).name.empty() || names_directory(target);
  // Several files to one file are joined, as "A+B" would join them.
  if (!into_directory && !has_wildcards(split_dos_name(target).name) && files.size() > 1)
    combine = true;
  if (outside_reach(target)) {
    print_lines(copied_line(0));
    return 1;
  }
  HostPath target_host = translate_path(target);
  if (!target_host.valid)
    return copy_failed("Invalid drive specification");
  // Nothing is written through an unpacked link: not into a linked directory, nor below one.
  if (passes_through_unpacked_link(into_directory && !target.empty() ? target + "\\" : target))
    return copy_failed("Access denied");
  // What a device gives has no name for a copy in a directory or by a wildcard name.
  bool names_one_target = !into_directory && !has_wildcards(split_dos_name(target).name);
  if (!names_one_target && std::any_of(files.begin(), files.end(), [](const SourceFile& file) {
        return file.device != DosDevice::none;
      }))
    return copy_failed("File not found - " + shown_name(request.sources[0]));
  if (combine) {
    std::string destination =
        destination_for(files[0].host_path, target, target_host, into_directory);
    if (takes_separator_from_found_name(files[0], destination))
      return copy_failed("File creation error");
    return combine_files(request, files, target_host, destination);
  }
  bool listed = searches_files(request.sources[0]);
  size_t copied = 0;
  int result = 0;
  for (const SourceFile& source : files) {
    std::string destination =
        destination_for(source.host_path, target, target_host, into_directory);
    if (listed)
      print_lines(shown_name(source.shown) + "\n");
    if (takes_separator_from_found_name(source, destination)) {
      result = 1;
    } else if (destination == source.host_path && source.device == DosDevice::none) {
      print_message("File cannot be copied onto itself");
      result = 1;
    } else if (std::string bytes; read_source(source, bytes) &&
                                  write_copy(target_host, destination, bytes, request.binary)) {
      ++copied;
    } else {
      print_message("File creation error");
      result = 1;
    }
  }
  print_lines(copied_line(copied));
  return result;
}

int run_rename(CommandState&, const CommandName& command) {
  std::vector<std::string> paths = non_switch_words(split_words(command.argument));
  if (paths.size() < 2)
    return required_parameter_missing();
  const std::string& name = paths[1];
  if (holds_separator(name) || (name.size() >= 2 && name[1] == ':')) {
    print_message("Invalid parameter");
    return 1;
  }
  if (path_refused(paths[0]))
    return 1;
  // A pattern renames each file it finds, as the entry of the directory searched; a name
  // alone renames what it names.
  DosName parts = split_dos_name(paths[0]);
  if (has_wildcards(parts.name)) {
    FileSearch found = found_entries(paths[0], search_attribute_files);
    std::string directory = translate_path(parts.directory).path;
    for (const std::string& source : found.names) {
      if (entry_change_refused(join_host_path(directory, {source})))
        return 1;
    }
    int result = found.names.empty() ? 1 : 0;
    for (const std::string& source : found.names) {
      std::string new_name = wildcard_target_name(name, source);
      if (new_name.empty() || !rename_found_entry(found, source, new_name))
        result = 1;
    }
    if (result != 0)
      print_message("Duplicate file name or file not found");
    return result;
  }
  HostPath source = translate_path(paths[0]);
  std::string new_name =
      has_wildcards(name) ? wildcard_target_name(name, last_name(source.path)) : name;
  std::string renamed = host_path_inside(split_host_name(source.path).directory, new_name);
  if (source.valid && source.device == DosDevice::none &&
      (entry_change_refused(source.path) || entry_change_refused(renamed)))
    return 1;
  if (!source.valid || source.device != DosDevice::none ||
      !host_file_status(source.path, false).exists || new_name.empty() ||
      !rename_host_path(source.path, renamed)) {
    print_message("Duplicate file name or file not found");
    return 1;
  }
  return 0;
}

int run_move(CommandState&, const CommandName& command) {
  std::vector<std::string> paths = non_switch_words(command_words(command.argument, "Y"));
  if (paths.size() < 2)
    return required_parameter_missing();
  const std::string& target = paths[1];
  if (path_refused(paths[0]) || outside_reach(target))
    return 1;
  bool into_directory = split_dos_name(target).name.empty() || names_directory(target);
  if (passes_through_unpacked_link(into_directory ? target + "\\" : target)) {
    print_message("Access denied");
    return 1;
  }
  std::vector<SourceFile> files = source_files(paths[0]);
  HostPath target_host = translate_path(target);
  // A device is no file to move (its host path is the host's own device).
  if (files.empty() || files[0].device != DosDevice::none || !target_host.valid) {
    print_message("File not found - " + shown_name(paths[0]));
    return 1;
  }
  if (!into_directory && !has_wildcards(split_dos_name(target).name) && files.size() > 1) {
    print_message("Cannot move multiple files to a single file");
    return 1;
  }
  std::vector<std::string> destinations;
  for (const SourceFile& file : files) {
    destinations.push_back(destination_for(file.host_path, target, target_host, into_directory));
    if (entry_change_refused(file.host_path) || entry_change_refused(destinations.back()))
      return 1;
  }
  int result = 0;
  for (size_t i = 0; i < files.size(); ++i) {
    const SourceFile& file = files[i];
    const std::string& destination = destinations[i];
    bool moved = file.found ? move_found_entry(*file.found, file.name, destination)
                            : rename_host_path(file.host_path, destination);
    if (!moved) {
      print_message("Unable to move - " + shown_name(last_name(file.host_path)));
      result = 1;
    }
  }
  return result;
}
