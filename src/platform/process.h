#pragma once
// Programs, the environment they inherit, and this process's standard streams. Programs are
// always started with an argument vector, never through a shell.
#include <optional>
#include <string>
#include <vector>

#include "platform/host_files.h"

// ---- Programs

struct HostProgramRun {
  std::string host_path;                  // the program to start
  std::vector<std::string> arguments;     // argv, the program-name argument first
  std::string* captured_output = nullptr; // when set, standard output is collected here
  bool discard_errors = false;            // standard error to the null device
  std::string working_directory;          // when set, the program starts there
  std::string output_log; // when set: standard output and error into this new file, input from
                          // the null device
  std::vector<std::string> added_environment; // "NAME=value" entries for the program alone
  int time_out_seconds = 0; // above 0: a program still running after that long is killed
  // Ctrl-C and Ctrl-\ end the program but not this process while it waits, so that it can
  // clean up after the program.
  bool outlast_interrupts = false;
};

// What run_host_program returns for a program it ended at its time-out.
inline constexpr int program_timed_out = -2;

// Starts the program (in the current directory unless told otherwise) and waits for it. Its
// exit code, 128 + the signal number when a signal ended it, -1 when it could not be started,
// or program_timed_out.
int run_host_program(const HostProgramRun& run);

// Runs `command_line` through COMSPEC's "/c" and waits: its exit code, or -1 when nothing
// ran. The current drive is one for the whole system on MS-DOS, so a drive alone ("C:")
// that the interpreter carried out becomes current here too.
int run_through_interpreter(const std::string& command_line);

// Becomes the program at `path` (as given, then with ".COM" or ".EXE" when it has no
// extension; no PATH search), `arguments` its argv. Returns only when that failed.
void replace_process(const std::string& path, const std::vector<std::string>& arguments);

// The running executable's real path.
std::string own_program_path();

// The PATH directories as host paths, in order: ';' separates DOS directories, and an
// entry that is no DOS directory is a host list at ':'. Empty and relative host entries
// are left out: they mean the current directory, which lookup tries last, so that an
// unpacked file never stands in for a program on PATH.
std::vector<std::string> search_path_directories();

// PATH as the host writes it, for the programs started here: the DOS entries translated,
// the host entries as they were, all separated by ':'. Every program started with
// run_host_program gets this PATH, so it never meets a DOS directory.
std::string host_search_path();

// The first PATH directory, other than `excluded_dir`, that holds an executable regular
// file named exactly `name`: that file's path.
std::optional<std::string> find_in_search_path(const std::string& name,
                                               const std::string& excluded_dir);

// ---- The environment. A POSIX host lacks COMSPEC, which every MS-DOS system has, so its
// lookup supplies the host default.

// The value of `name`, or nothing when it is unset. COMSPEC unset gives the mvcommand
// beside the running program.
std::optional<std::string> environment_lookup(const std::string& name);

// The value of `name`, or the empty text (unset counts as empty).
std::string environment_value(const std::string& name);

// Sets or removes a variable of this process's environment, which its children inherit.
void set_environment_value(const std::string& name, const std::string& value);
void unset_environment_value(const std::string& name);

// Every "NAME=value" entry of this process's environment, in order.
std::vector<std::string> environment_entries();

// This process's effective user id, as a decimal number.
std::string effective_user_id();

// ---- Standard streams

bool standard_input_is_terminal();
bool standard_output_is_terminal();

// The next line of standard input without its line end (CR dropped). False at the end.
bool read_standard_input_line(std::string& line);

// Waits for one key on the terminal (no wait when standard input is not a terminal).
void wait_for_key();

// Standard input (0) or output (1) moved onto another open file for a while.
struct StreamRedirection {
  int stream = -1;
  FileHandle saved; // the stream's original file; not open when the stream was closed
};

// Makes `stream` refer to the open file. False when it failed (nothing changed).
bool redirect_stream(StreamRedirection& redirection, int stream, const FileHandle& file);
// Gives the stream its original file back.
void restore_stream(StreamRedirection& redirection);
