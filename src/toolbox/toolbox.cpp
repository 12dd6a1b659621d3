#include "toolbox/toolbox.h"

#include <optional>

#include "cycle/private_programs.h"
#include "cycle/reach.h"
#include "cycle/unpacked_links.h"
#include "dos_command/argument_translation.h"
#include "dos_command/interpreter_output.h"
#include "platform/ascii_case.h"
#include "platform/dos_path.h"
#include "platform/host_files.h"
#include "platform/process.h"
#include "platform/search_path.h"

bool is_host_style(const std::vector<std::string>& words) {
  for (const std::string& word : words) {
    if (!word.empty() && word[0] == '-')
      return true;
  }
  return false;
}

int hand_over_to_host(const std::string& name, const std::vector<std::string>& words) {
  if (reach_is_confined()) {
    print_message("Access denied");
    return 1;
  }
  std::optional<std::string> program = find_in_search_path(name, private_program_directory());
  if (!program) {
    print_message(name + ": no host program of that name for a host-style command");
    return 1;
  }
  HostProgramRun run;
  run.host_path = *program;
  run.arguments = {name};
  for (const std::string& word : words)
    run.arguments.push_back(host_argument(word));
  int exit_code = run_host_program(run);
  if (exit_code < 0) {
    print_message(name + ": the host program could not be started");
    return 1;
  }
  return exit_code;
}

bool read_dos_file(const std::string& dos_path, std::string& bytes) {
  HostPath host = translate_path(dos_path);
  if (!host.valid || outside_reach(dos_path))
    return false;
  if (host.device == DosDevice::null_device) {
    bytes.clear();
    return true;
  }
  return host.device == DosDevice::none && host_file_status(host.path, true).is_regular &&
         read_host_file(host.path, bytes);
}

std::string read_standard_input() {
  std::string bytes;
  read_all_from_stream(0, bytes);
  return bytes;
}

bool read_tool_input(const std::vector<std::string>& files, const std::string& message_prefix,
                     std::string& bytes) {
  if (files.empty()) {
    bytes = read_standard_input();
    return true;
  }
  if (read_dos_file(files[0], bytes))
    return true;
  print_message(message_prefix + "File not found - " + files[0]);
  return false;
}

std::vector<std::string> text_lines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::string text = bytes.substr(0, bytes.find('\x1A'));
  std::string line;
  for (char c : text) {
    if (c == '\n') {
      lines.push_back(line);
      line.clear();
    } else if (c != '\r') {
      line += c;
    }
  }
  if (!line.empty())
    lines.push_back(line);
  return lines;
}

ToolSwitch tool_switch(const std::string& word) {
  ToolSwitch result;
  // A host path ("/tmp/a.txt") is no switch: it has another separator or names a file.
  if (word.size() < 2 || word[0] != '/' || word.find_first_of("/\\", 1) != std::string::npos ||
      host_file_status(word, false).exists)
    return result;
  result.letter = upper_ascii(word.substr(1, 1))[0];
  result.value = word.substr(2);
  if (!result.value.empty() && result.value[0] == ':')
    result.value.erase(0, 1);
  return result;
}
