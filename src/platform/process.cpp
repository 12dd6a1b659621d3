#include "platform/process.h"

#include <unistd.h>

#include <cstdlib>
#include <optional>

#include "platform/argument_pointers.h"
#include "platform/console.h"
#include "platform/dos_path.h"
#include "platform/drives.h"
#include "platform/environment.h"
#include "platform/environment_update.h"
#include "platform/host_process.h"

namespace {

// The drive that a command line of a drive alone ("C:", blanks around it allowed) names,
// or -1.
int drive_alone(const std::string& line) {
  size_t first = line.find_first_not_of(" \t");
  if (first == std::string::npos)
    return -1;
  size_t last = line.find_last_not_of(" \t");
  if (last != first + 1 || line[last] != ':')
    return -1;
  return drive_of_letter(line[first]);
}

} // namespace

int run_through_interpreter(const std::string& command_line) {
  std::optional<std::string> comspec = environment_lookup("COMSPEC");
  if (!comspec || comspec->empty())
    return -1;
  HostPath interpreter = translate_path(*comspec);
  if (!interpreter.valid)
    return -1;
  // The child takes its current drive from here, as it would share it on MS-DOS.
  set_environment_value("MORVIDE_DRIVE", drive_letter(current_drive()));
  HostProgramRun run;
  run.host_path = interpreter.path;
  run.arguments = {*comspec, "/c", command_line};
  int exit_code = run_host_program(run);
  if (exit_code < 0)
    return -1;
  int drive = drive_alone(command_line);
  if (exit_code == 0 && drive >= 0 && drive_root(drive))
    set_current_drive(drive);
  return exit_code;
}

void replace_process(const std::string& path, const std::vector<std::string>& arguments) {
  std::vector<std::string> argument_texts = arguments;
  if (argument_texts.empty())
    argument_texts.push_back(path);
  std::vector<char*> argv = pointers_to(argument_texts);
  std::vector<std::string> candidates = {path};
  size_t separator = last_separator_index(path);
  std::string last = path.substr(separator == std::string::npos ? 0 : separator + 1);
  if (last.find('.') == std::string::npos) {
    candidates.push_back(path + ".COM");
    candidates.push_back(path + ".EXE");
  }
  const char* previous = std::getenv("MORVIDE_DRIVE");
  std::optional<std::string> saved = previous ? std::optional<std::string>(previous) : std::nullopt;
  setenv("MORVIDE_DRIVE", drive_letter(current_drive()).c_str(), 1);
  console_flush();
  for (const std::string& candidate : candidates) {
    HostPath program = translate_path(candidate);
    if (program.valid && program.device == DosDevice::none)
      execv(program.path.c_str(), argv.data());
  }
  if (saved)
    setenv("MORVIDE_DRIVE", saved->c_str(), 1);
  else
    unsetenv("MORVIDE_DRIVE");
}

std::string own_program_path() {
  char* real = realpath("/proc/self/exe", nullptr);
  if (!real)
    return "";
  std::string path = real;
  std::free(real);
  return path;
}
