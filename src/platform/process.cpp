#include "platform/process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <optional>

#include "platform/argument_vector.h"
#include "platform/console.h"
#include "platform/dos_path.h"
#include "platform/drives.h"
#include "platform/environment.h"
#include "platform/host_files.h"
#include "platform/interrupts.h"
#include "platform/path_text.h"
#include "platform/search_path.h"

extern char** environ;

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
  std::optional<std::string> saved = environment_lookup("MORVIDE_DRIVE");
  set_environment_value("MORVIDE_DRIVE", drive_letter(current_drive()));
  console_flush();
  for (const std::string& candidate : candidates) {
    HostPath program = translate_path(candidate);
    if (program.valid && program.device == DosDevice::none)
      execv(program.path.c_str(), argv.data());
  }
  if (saved)
    set_environment_value("MORVIDE_DRIVE", *saved);
  else
    unset_environment_value("MORVIDE_DRIVE");
}

namespace {

// This process's environment with PATH in the host's form (see host_search_path).
std::vector<std::string> host_environment() {
  std::vector<std::string> entries;
  for (char** entry = environ; *entry; ++entry) {
    std::string text = *entry;
    entries.push_back(text.starts_with("PATH=") ? "PATH=" + host_search_path() : text);
  }
  return entries;
}

bool wait_for_child(pid_t child, int& status) {
  bool passed_on = false;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR)
      return false;
    if (!passed_on && caught_interrupt_was_sent()) {
      kill(child, caught_interrupt());
      passed_on = true;
    }
  }
  return true;
}

// Hands what the program writes to the sink until it ends or the sink wants no more.
void pass_output(FileHandle& output, const OutputSink& sink) {
  std::vector<char> piece(64 * 1024);
  for (;;) {
    ssize_t got = read(output.descriptor(), piece.data(), piece.size());
    if (got < 0 && errno == EINTR)
      continue;
    if (got <= 0 || !sink(piece.data(), static_cast<size_t>(got)))
      break;
  }
  output.close();
}

} // namespace

int run_host_program(const HostProgramRun& run) {
  std::vector<std::string> arguments = run.arguments;
  if (arguments.empty())
    arguments.push_back(run.host_path);
  std::vector<char*> argv = pointers_to(arguments);
  std::vector<std::string> environment = host_environment();
  std::vector<char*> envp = pointers_to(environment);
  int output_pipe[2] = {-1, -1};
  if (run.output_sink && pipe2(output_pipe, O_CLOEXEC) != 0)
    return -1;
  FileHandle output_from_child(output_pipe[0]);
  FileHandle output_of_child(output_pipe[1]);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (run.output_sink)
    posix_spawn_file_actions_adddup2(&actions, output_of_child.descriptor(), STDOUT_FILENO);
  if (run.discard_errors)
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  if (!run.working_directory.empty())
    posix_spawn_file_actions_addchdir_np(&actions, run.working_directory.c_str());
  console_flush();
  pid_t child;
  int spawned =
      posix_spawn(&child, run.host_path.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // The child holds its own copy of the pipe's writing end: reading ends when it exits.
  output_of_child.close();
  if (run.output_sink && spawned == 0)
    pass_output(output_from_child, run.output_sink);
  if (spawned != 0)
    return -1;
  int status = 0;
  if (!wait_for_child(child, status))
    return -1;
  if (caught_interrupt() == SIGINT && !caught_interrupt_was_sent() &&
      !(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT))
    take_interrupt();
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
