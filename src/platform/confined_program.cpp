#include "platform/confined_program.h"

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

#include "platform/argument_vector.h"
#include "platform/console.h"
#include "platform/host_files.h"
#include "platform/network_filter.h"

namespace {

// What a child that could not become the program tells its parent through a pipe: the
// step that failed and its error number. Nothing comes when the program started.
enum class FailedStep : int { process_group, log, directory, file_rules, network_filter, start };

struct ChildFailure {
  FailedStep step;
  int error;
};

const char* step_text(FailedStep step) {
  switch (step) {
  case FailedStep::process_group:
    return "its process group could not be set up";
  case FailedStep::log:
    return "its log could not be made";
  case FailedStep::directory:
    return "its directory could not be entered";
  case FailedStep::file_rules:
    return "the kernel refused its file rules (Landlock)";
  case FailedStep::network_filter:
    return "the kernel refused its network filter (seccomp)";
  case FailedStep::start:
    break;
  }
  return "it could not be started";
}

[[noreturn]] void fail_in_child(int report, FailedStep step) {
  ChildFailure failure = {step, errno};
  (void)!write(report, &failure, sizeof failure);
  _exit(127);
}

// The signals this process catches or ignores are the program's own again.
void default_signals() {
  for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGCHLD})
    std::signal(signal, SIG_DFL);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
}

// In the child: its own process group, dying with its parent, its streams, its directory,
// its restrictions, then the program.
[[noreturn]] void become_program(const ConfinedStart& start, pid_t parent, char** argv, char** envp,
                                 int report) {
  if (setpgid(0, 0) != 0 || prctl(PR_SET_PDEATHSIG, SIGKILL) != 0)
    fail_in_child(report, FailedStep::process_group);
  if (getppid() != parent) // the parent ended before the death signal was set
    _exit(127);
  default_signals();
  int input = open("/dev/null", O_RDONLY | O_CLOEXEC);
  int log =
      open(start.output_log.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (input < 0 || log < 0 || dup2(input, STDIN_FILENO) < 0 || dup2(log, STDOUT_FILENO) < 0 ||
      dup2(log, STDERR_FILENO) < 0)
    fail_in_child(report, FailedStep::log);
  if (!start.working_directory.empty() && chdir(start.working_directory.c_str()) != 0)
    fail_in_child(report, FailedStep::directory);
  if (start.landlock_abi > 0 && !restrict_file_access(start.file_access, start.landlock_abi))
    fail_in_child(report, FailedStep::file_rules);
  if (!refuse_network_sockets())
    fail_in_child(report, FailedStep::network_filter);
  execve(start.host_path.c_str(), argv, envp);
  fail_in_child(report, FailedStep::start);
}

} // namespace

ConfinedProgram::~ConfinedProgram() {
  kill_confined_program(*this);
}

std::string start_confined_program(const ConfinedStart& start, ConfinedProgram& program) {
  std::vector<std::string> arguments = start.arguments;
  std::vector<std::string> environment = start.environment;
  std::vector<char*> argv = pointers_to(arguments);
  std::vector<char*> envp = pointers_to(environment);
  int report_pipe[2];
  if (pipe2(report_pipe, O_CLOEXEC) != 0)
    return std::string("it could not be started: ") + std::strerror(errno);
  FileHandle report_from_child(report_pipe[0]);
  FileHandle report_of_child(report_pipe[1]);
  console_flush();
  pid_t parent = getpid();
  pid_t child = fork();
  if (child < 0)
    return std::string("it could not be started: ") + std::strerror(errno);
  if (child == 0)
    become_program(start, parent, argv.data(), envp.data(), report_of_child.descriptor());
  setpgid(child, child); // also here, so that it holds before either side goes on
  program.pid = child;
  report_of_child.close();
  ChildFailure failure;
  ssize_t got;
  while ((got = read(report_from_child.descriptor(), &failure, sizeof failure)) < 0 &&
         errno == EINTR) {
  }
  if (got == 0)
    return "";
  kill_confined_program(program);
  if (got != static_cast<ssize_t>(sizeof failure))
    return "it could not be started";
  return std::string(step_text(failure.step)) + ": " + std::strerror(failure.error);
}

std::optional<int> confined_program_status(ConfinedProgram& program) {
  if (program.pid < 0)
    return std::nullopt;
  // Seen ended but not yet waited for, its process group cannot go to another: what is
  // left in it is killed first.
  siginfo_t info = {};
  if (waitid(P_PID, static_cast<id_t>(program.pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0 ||
      info.si_pid == 0)
    return std::nullopt;
  killpg(program.pid, SIGKILL);
  int status = 0;
  while (waitpid(program.pid, &status, 0) < 0 && errno == EINTR) {
  }
  program.pid = -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

void pause_confined_program(const ConfinedProgram& program, bool paused) {
  if (program.pid > 0)
    killpg(program.pid, paused ? SIGSTOP : SIGCONT);
}

void ask_confined_program_to_end(const ConfinedProgram& program) {
  if (program.pid > 0) {
    killpg(program.pid, SIGTERM);
    killpg(program.pid, SIGCONT); // a stopped program takes it only once it goes on
  }
}

void kill_confined_program(ConfinedProgram& program) {
  if (program.pid < 0)
    return;
  killpg(program.pid, SIGKILL);
  kill(program.pid, SIGKILL); // before it has made its group
  int status;
  while (waitpid(program.pid, &status, 0) < 0 && errno == EINTR) {
  }
  program.pid = -1;
}
