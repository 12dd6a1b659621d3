// mvcommand, our command interpreter: "/C LINE" runs one line and exits with ERRORLEVEL;
// without /C it runs the lines of standard input. "/C X:" exits with 1 for an invalid
// drive, so that a caller changing drives through us learns whether the change happened.
#include <csignal>
#include <string>
#include <vector>

#include "cycle/version_text.h"
#include "dos_command/interpreter_output.h"
#include "interpreter/builtin_directories.h"
#include "interpreter/command_runner.h"
#include "interpreter/command_state.h"
#include "interpreter/prompt.h"
#include "platform/ascii_case.h"
#include "platform/console.h"
#include "platform/dos_path.h"
#include "platform/drives.h"
#include "platform/host_files.h"
#include "platform/interrupts.h"
#include "platform/path_text.h"
#include "platform/standard_streams.h"

namespace {

const char* const help_text =
    "usage: mvcommand /C LINE...   run one command line (a batch file too), exit with its code\n"
    "       mvcommand              run the lines of standard input\n"
    "MORVIDE's command interpreter: it runs the batch files that morvide writes and those\n"
    "archives hold. Built-ins include CD, DIR, TYPE, COPY, DEL, MD, RD, REN, SET, PATH, ECHO,\n"
    "IF, GOTO, CALL, FOR, SHIFT; FIND, SORT, MORE and CHOICE are MORVIDE's own programs.\n"
    "Programs are looked for in MORVIDE's own directories, then PATH, then the current\n"
    "directory. A batch file from the work directory cannot reach outside it.\n"
    "See mvcommand(1).\n";

bool holds_blank(const std::string& word) {
  return word.find_first_of(" \t") != std::string::npos;
}

// True when the word as a whole names an existing file (a batch file's path).
bool names_file(const std::string& word) {
  HostPath host = translate_path(word);
  return host.valid && host.device == DosDevice::none &&
         host_file_status(host.path, true).is_regular;
}

// The words after /C as one line, a word with a blank in double quotes. A single word is
// already a whole line (that is how a caller hands one over), unless it names a file, as
// a batch file's path does: then it is quoted when the interpreter would split it.
std::string joined_line(const std::vector<std::string>& words) {
  if (words.size() == 1 && names_file(words[0]) && needs_interpreter_quotes(words[0]))
    return "\"" + words[0] + "\"";
  if (words.size() == 1)
    return words[0];
  std::string line;
  for (const std::string& word : words) {
    if (!line.empty())
      line += ' ';
    line += holds_blank(word) ? "\"" + word + "\"" : word;
  }
  return line;
}

// mvcommand's exit code: the depth limit's when a batch file hit it, else ERRORLEVEL.
int exit_code(const CommandState& state) {
  return state.abort_code != 0 ? state.abort_code : state.errorlevel;
}

// The line of /C: a drive alone tells its caller whether the drive changed.
int run_switch_line(CommandState& state, const std::string& line) {
  int drive = drive_alone(line);
  if (drive >= 0)
    return run_drive_change(state, drive);
  run_command_line(state, line);
  return exit_code(state);
}

// The lines of standard input. Ctrl-C ends the line that runs (and its batch files), and
// the prompt comes back; SIGTERM and SIGHUP end the session.
void run_standard_input(CommandState& state) {
  bool prompt = standard_input_is_terminal();
  std::string line;
  while (!state.exit_requested) {
    if (prompt)
      print_lines(prompt_text(state.dos_environment));
    if (!read_standard_input_line(line))
      break;
    run_command_line(state, line);
    int signal = state.ending_signal != 0 ? state.ending_signal : take_interrupt();
    if (signal == SIGINT) {
      state.ending_signal = 0;
      state.exit_requested = false;
    } else if (signal != 0) {
      state.ending_signal = signal;
    }
  }
}

// An interrupt that ended the batch files, or that came while none ran to answer it, ends
// mvcommand as it would have ended it, so that its caller knows.
int finished(CommandState& state, int code) {
  int signal = state.ending_signal != 0 ? state.ending_signal : take_interrupt();
  if (signal != 0)
    end_by_signal(signal);
  return code;
}

} // namespace

int main(int argc, char** argv) {
  keep_session_console();
  catch_interrupts();
  CommandState state;
  initialize_command_state(state);
  std::vector<std::string> arguments(argv + 1, argv + argc);
  if (!arguments.empty() && arguments[0] == "--help") {
    console_write(help_text);
    return 0;
  }
  if (!arguments.empty() && arguments[0] == "--version") {
    console_write(version_text("mvcommand"));
    return 0;
  }
  for (size_t i = 0; i < arguments.size(); ++i) {
    if (equals_ignoring_case(arguments[i], "/C")) {
      int code = run_switch_line(
          state, joined_line({arguments.begin() + static_cast<long>(i) + 1, arguments.end()}));
      return finished(state, code);
    }
  }
  run_standard_input(state);
  return finished(state, exit_code(state));
}
