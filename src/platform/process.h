#pragma once
// Host programs: started with an argument vector and waited for, never through a shell; a
// command line carried out by the DOS command interpreter; this process replaced by
// another program.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

// Takes a piece of a program's standard output as it comes; false when it wants no more.
using OutputSink = std::function<bool(const char* bytes, size_t count)>;

struct HostProgramRun {
  std::string host_path;              // the program to start
  std::vector<std::string> arguments; // argv, the program-name argument first
  // When set, standard output is handed here as it comes, in pieces of at most 64 KiB, so
  // that nothing holds it whole; once the sink wants no more, the program's standard output
  // is closed (its next write ends it).
  OutputSink output_sink;
  bool discard_errors = false;   // standard error to the null device
  std::string working_directory; // when set, the program starts there
};

// Starts the program (in the current directory unless told otherwise) and waits for it. Its
// exit code, 128 + the signal number when a signal ended it, or -1 when it could not be
// started. An interrupt that another process sent to this one while it waits (interrupts.h)
// is passed on to the program; the terminal's Ctrl-C, which the program got too, stays
// caught here only when it ended the program: a program that took it and went on has
// answered it.
int run_host_program(const HostProgramRun& run);

// Runs `command_line` through COMSPEC's "/c" and waits: its exit code, or -1 when nothing
// ran. The current drive is one for the whole system on MS-DOS, so a drive alone ("C:")
// that the interpreter carried out becomes current here too.
int run_through_interpreter(const std::string& command_line);

// Becomes the program at `path` (as given, then with ".COM" or ".EXE" when it has no
// extension; no PATH search), `arguments` its argv. Returns only when that failed.
void replace_process(const std::string& path, const std::vector<std::string>& arguments);
