#include "platform/process.h"

#include <fcntl.h>
#include <limits.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <optional>
#include <thread>

#include "platform/console.h"
#include "platform/dos_path.h"
#include "platform/host_files.h"

extern char** environ;

namespace {

// The argument or environment vector that posix_spawn and execv take: a pointer to each
// text's bytes, then a null pointer. The texts must outlive the vector.
std::vector<char*> pointers_to(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& text : texts)
    pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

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

namespace {

// A PATH entry (between ';') written as a DOS directory: a drive first, or a '\' in it.
// Anything else is a host list of directories separated by ':', as the host writes PATH.
bool is_dos_path_entry(const std::string& entry) {
  if (entry.size() >= 2 && entry[1] == ':' && drive_of_letter(entry[0]) >= 0)
    return true;
  if (entry.starts_with('/'))
    return false;
  for (size_t i = 0; i < entry.size(); ++i) {
    if (entry[i] == '\\' && is_separator_at(entry, i))
      return true;
  }
  return false;
}

// The host directory a DOS entry names, or nothing for an invalid drive or a device.
std::optional<std::string> dos_entry_directory(const std::string& entry) {
  HostPath host = translate_path(entry);
  if (!host.valid || host.device != DosDevice::none)
    return std::nullopt;
  return host.path;
}

// This process's environment with `added` entries in place of those of the same name, and
// PATH in the host's form (see host_search_path).
std::vector<std::string> environment_with(const std::vector<std::string>& added) {
  std::vector<std::string> entries;
  for (char** entry = environ; *entry; ++entry) {
    std::string text = *entry;
    if (text.starts_with("PATH="))
      text = "PATH=" + host_search_path();
    bool replaced = false;
    for (const std::string& addition : added) {
      size_t name_end = addition.find('=');
      if (text.compare(0, name_end + 1, addition, 0, name_end + 1) == 0)
        replaced = true;
    }
    if (!replaced)
      entries.push_back(text);
  }
  entries.insert(entries.end(), added.begin(), added.end());
  return entries;
}

bool wait_for_child(pid_t child, int& status) {
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR)
      return false;
  }
  return true;
}

// Waits at most `seconds`; a child still running then is killed. False when it was.
bool wait_for_child_until(pid_t child, int seconds, int& status) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (true) {
    pid_t done = waitpid(child, &status, WNOHANG);
    if (done == child || (done < 0 && errno != EINTR))
      return true;
    if (std::chrono::steady_clock::now() >= deadline) {
      kill(child, SIGKILL);
      wait_for_child(child, status);
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

} // namespace

int run_host_program(const HostProgramRun& run) {
  std::vector<std::string> arguments = run.arguments;
  if (arguments.empty())
    arguments.push_back(run.host_path);
  std::vector<char*> argv = pointers_to(arguments);
  std::vector<std::string> environment = environment_with(run.added_environment);
  std::vector<char*> envp = pointers_to(environment);
  int output_pipe[2] = {-1, -1};
  if (run.captured_output && pipe2(output_pipe, O_CLOEXEC) != 0)
    return -1;
  FileHandle output_from_child(output_pipe[0]);
  FileHandle output_of_child(output_pipe[1]);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (run.captured_output)
    posix_spawn_file_actions_adddup2(&actions, output_of_child.descriptor(), STDOUT_FILENO);
  if (run.discard_errors)
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  if (!run.output_log.empty()) {
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, run.output_log.c_str(),
                                     O_WRONLY | O_CREAT | O_EXCL, 0600);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  }
  if (!run.working_directory.empty())
    posix_spawn_file_actions_addchdir_np(&actions, run.working_directory.c_str());
  console_flush();
  pid_t child;
  int spawned =
      posix_spawn(&child, run.host_path.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // The child holds its own copy of the pipe's writing end: reading ends when it exits.
  output_of_child.close();
  if (run.captured_output && spawned == 0)
    read_all(output_from_child, *run.captured_output);
  if (spawned != 0)
    return -1;
  struct sigaction ignore = {};
  ignore.sa_handler = SIG_IGN;
  struct sigaction saved_interrupt = {};
  struct sigaction saved_quit = {};
  if (run.outlast_interrupts) {
    sigaction(SIGINT, &ignore, &saved_interrupt);
    sigaction(SIGQUIT, &ignore, &saved_quit);
  }
  int status = 0;
  bool waited = true;
  bool timed_out = false;
  if (run.time_out_seconds > 0)
    timed_out = !wait_for_child_until(child, run.time_out_seconds, status);
  else
    waited = wait_for_child(child, status);
  if (run.outlast_interrupts) {
    sigaction(SIGINT, &saved_interrupt, nullptr);
    sigaction(SIGQUIT, &saved_quit, nullptr);
  }
  if (timed_out)
    return program_timed_out;
  if (!waited)
    return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::vector<std::string> search_path_directories() {
  const char* path = std::getenv("PATH");
  std::vector<std::string> directories;
  if (!path)
    return directories;
  for (const std::string& entry : split_text(path, ';')) {
    if (is_dos_path_entry(entry)) {
      if (std::optional<std::string> directory = dos_entry_directory(entry))
        directories.push_back(*directory);
      continue;
    }
    for (const std::string& directory : split_text(entry, ':')) {
      if (directory.starts_with('/'))
        directories.push_back(directory);
    }
  }
  return directories;
}

std::string host_search_path() {
  const char* path = std::getenv("PATH");
  if (!path)
    return "";
  std::string host;
  for (const std::string& entry : split_text(path, ';')) {
    std::optional<std::string> directory =
        is_dos_path_entry(entry) ? dos_entry_directory(entry) : entry;
    if (!directory)
      continue;
    if (!host.empty())
      host += ':';
    host += *directory;
  }
  return host;
}

std::optional<std::string> find_in_search_path(const std::string& name,
                                               const std::string& excluded_dir) {
  char excluded_real[PATH_MAX];
  bool has_excluded = !excluded_dir.empty() && realpath(excluded_dir.c_str(), excluded_real);
  for (const std::string& directory : search_path_directories()) {
    char real[PATH_MAX];
    if (has_excluded && realpath(directory.c_str(), real) && std::string(real) == excluded_real)
      continue;
    std::string candidate = directory.back() == '/' ? directory + name : directory + "/" + name;
    struct stat info;
    if (stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) && (info.st_mode & 0111))
      return candidate;
  }
  return std::nullopt;
}

void unset_environment_value(const std::string& name) {
  unsetenv(name.c_str());
}

std::vector<std::string> environment_entries() {
  std::vector<std::string> entries;
  for (char** entry = environ; *entry; ++entry)
    entries.push_back(*entry);
  return entries;
}

bool standard_input_is_terminal() {
  return isatty(STDIN_FILENO) == 1;
}

bool standard_output_is_terminal() {
  return isatty(STDOUT_FILENO) == 1;
}

bool read_standard_input_line(std::string& line) {
  console_flush();
  line.clear();
  bool any = false;
  char byte;
  while (true) {
    ssize_t got = read(STDIN_FILENO, &byte, 1);
    if (got < 0 && errno == EINTR)
      continue;
    if (got <= 0)
      return any;
    any = true;
    if (byte == '\n')
      return true;
    if (byte != '\r')
      line += byte;
  }
}

void wait_for_key() {
  console_flush();
  if (!standard_input_is_terminal())
    return;
  termios saved;
  if (tcgetattr(STDIN_FILENO, &saved) != 0)
    return;
  termios raw = saved;
  raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  tcsetattr(STDIN_FILENO, TCSANOW, &raw);
  char byte;
  while (read(STDIN_FILENO, &byte, 1) < 0 && errno == EINTR) {
  }
  tcsetattr(STDIN_FILENO, TCSANOW, &saved);
}

bool redirect_stream(StreamRedirection& redirection, int stream, const FileHandle& file) {
  FileHandle saved(fcntl(stream, F_DUPFD_CLOEXEC, 10));
  // A stream that was closed is closed again afterwards.
  if (!saved.is_open() && errno != EBADF)
    return false;
  if (stream == STDOUT_FILENO || stream == STDERR_FILENO)
    console_flush();
  if (dup2(file.descriptor(), stream) < 0)
    return false;
  redirection.stream = stream;
  redirection.saved = std::move(saved);
  return true;
}

void restore_stream(StreamRedirection& redirection) {
  if (redirection.stream < 0)
    return;
  if (redirection.stream == STDOUT_FILENO || redirection.stream == STDERR_FILENO)
    console_flush();
  if (redirection.saved.is_open())
    dup2(redirection.saved.descriptor(), redirection.stream);
  else
    close(redirection.stream);
  redirection = StreamRedirection();
}

std::optional<std::string> environment_lookup(const std::string& name) {
  if (const char* value = std::getenv(name.c_str()))
    return std::string(value);
  if (name == "COMSPEC") {
    std::string program = own_program_path();
    if (program.empty())
      return std::nullopt;
    return program.substr(0, program.rfind('/') + 1) + "mvcommand";
  }
  return std::nullopt;
}

std::string environment_value(const std::string& name) {
  return environment_lookup(name).value_or("");
}

std::string effective_user_id() {
  return std::to_string(geteuid());
}

void set_environment_value(const std::string& name, const std::string& value) {
  setenv(name.c_str(), value.c_str(), 1);
}
