#pragma once
// Host programs, standard streams and the environment as the interpreter and the adapters
// need them. Programs are always started with an argument vector, never through a shell.
#include <optional>
#include <string>
#include <vector>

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
};

// What run_host_program returns for a program it ended at its time-out.
inline constexpr int program_timed_out = -2;

// Starts the program (in the current directory unless told otherwise) and waits for it. Its
// exit code, 128 + the signal number when a signal ended it, -1 when it could not be started,
// or program_timed_out.
int run_host_program(const HostProgramRun& run);

// The PATH directories, in order, as host paths. PATH holds entries separated by ';': a
// DOS directory ("C:\TOOLS", "\BIN") is resolved through the host DOS layer; any other
// entry is a host list separated by ':' (the host's own PATH). Empty and relative host
// entries are left out: they stand for the current directory (or places below it), which
// program lookup tries last, so that a file unpacked there never stands in for a program
// found on PATH.
std::vector<std::string> search_path_directories();

// PATH as the host writes it, for the programs started here: the DOS entries translated,
// the host entries as they were, all separated by ':'. Every program started with
// run_host_program gets this PATH, so it never meets a DOS directory.
std::string host_search_path();

// The first PATH directory, other than `excluded_dir`, that holds an executable regular
// file named exactly `name`: that file's path.
std::optional<std::string> find_in_search_path(const std::string& name,
                                               const std::string& excluded_dir);

// Removes a variable from this process's environment (and so from its children's).
void unset_environment_value(const std::string& name);
// Every "NAME=value" entry of this process's environment, in order.
std::vector<std::string> environment_entries();

bool standard_input_is_terminal();
bool standard_output_is_terminal();

// The next line of standard input without its line end (CR dropped). False at the end.
bool read_standard_input_line(std::string& line);

// Waits for one key on the terminal (no wait when standard input is not a terminal).
void wait_for_key();

// Standard input (0) or output (1) moved onto another open file for a while.
struct StreamRedirection {
  int stream = -1;
  int saved = -1; // a copy of the stream's original descriptor (-2: it was closed)
};

// Makes `stream` refer to the open file `handle`. False when it failed (nothing changed).
bool redirect_stream(StreamRedirection& redirection, int stream, int handle);
// Gives the stream its original file back.
void restore_stream(StreamRedirection& redirection);
