#include "command/builtin_files.h"

#include "command/dos_words.h"
#include "command/file_patterns.h"
#include "command/interpreter_output.h"
#include "platform/dos_path.h"
#include "platform/files.h"
#include "platform/host_files.h"
#include "platform/unpacked_links.h"

namespace {

std::string copied_line(size_t count) {
  return "        " + std::to_string(count) + " file(s) copied\n";
}

// The host paths of the files a COPY source names.
std::vector<std::string> source_files(const std::string& source) {
  std::string pattern = pattern_for_path(source);
  DosName parts = split_dos_name(pattern);
  std::vector<std::string> files;
  if (has_wildcards(parts.name) || pattern != source) {
    std::string directory = translate_path(parts.directory).path;
    for (const std::string& name : matching_names(pattern, search_attribute_files))
      files.push_back(join_host_path(directory, {name}));
    return files;
  }
  HostPath host = translate_path(source);
  if (host.valid && host.device == DosDevice::none && host_file_status(host.path, true).is_regular)
    files.push_back(host.path);
  return files;
}

std::string last_name(const std::string& host_path) {
  return host_path.substr(host_path.rfind('/') + 1);
}

} // namespace

int run_copy(CommandState&, const CommandName& command) {
  std::vector<std::string> paths = non_switch_words(split_words(command.argument));
  if (paths.empty()) {
    print_message("Required parameter missing");
    return 1;
  }
  std::vector<std::string> sources = source_files(paths[0]);
  if (sources.empty()) {
    print_message("File not found");
    print_text(copied_line(0));
    return 1;
  }
  std::string target = paths.size() > 1 ? paths[1] : "";
  bool into_directory =
      target.empty() || split_dos_name(target).name.empty() || names_directory(target);
  HostPath target_host = translate_path(target);
  if (!target_host.valid) {
    print_message("Invalid drive specification");
    print_text(copied_line(0));
    return 1;
  }
  // Nothing is written through an unpacked link: not into a linked directory, nor below one.
  if (passes_through_unpacked_link(into_directory && !target.empty() ? target + "\\" : target)) {
    print_message("Access denied");
    print_text(copied_line(0));
    return 1;
  }
  if (!into_directory) {
    // Several files to one file are joined, as "A+B" would join them.
    std::string joined;
    for (const std::string& source : sources) {
      std::string bytes;
      if (source == target_host.path) {
        print_message("File cannot be copied onto itself");
        print_text(copied_line(0));
        return 1;
      }
      if (read_host_file(source, bytes))
        joined += bytes;
    }
    if (!write_host_file(target_host.path, joined)) {
      print_message("File creation error");
      print_text(copied_line(0));
      return 1;
    }
    print_text(copied_line(1));
    return 0;
  }
  size_t copied = 0;
  int result = 0;
  for (const std::string& source : sources) {
    std::string destination = join_host_path(target_host.path, {last_name(source)});
    if (destination == source) {
      print_message("File cannot be copied onto itself");
      result = 1;
    } else if (std::string bytes;
               read_host_file(source, bytes) && write_host_file(destination, bytes)) {
      ++copied;
    } else {
      print_message("File creation error");
      result = 1;
    }
  }
  print_text(copied_line(copied));
  return result;
}

int run_rename(CommandState&, const CommandName& command) {
  std::vector<std::string> paths = non_switch_words(split_words(command.argument));
  if (paths.size() < 2) {
    print_message("Required parameter missing");
    return 1;
  }
  HostPath source = translate_path(paths[0]);
  const std::string& name = paths[1];
  if (holds_separator(name) || (name.size() >= 2 && name[1] == ':')) {
    print_message("Invalid parameter");
    return 1;
  }
  if (passes_through_unpacked_link(paths[0])) {
    print_message("Access denied");
    return 1;
  }
  if (source.valid && source.device == DosDevice::none &&
      host_file_status(source.path, false).exists &&
      rename_host_path(source.path, source.path.substr(0, source.path.rfind('/') + 1) + name))
    return 0;
  print_message("Duplicate file name or file not found");
  return 1;
}
