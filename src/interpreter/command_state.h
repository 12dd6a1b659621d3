#pragma once
// The interpreter's state for the life of the process.
#include <string>
#include <vector>

#include "dos_machine/machine_settings.h"
#include "interpreter/dos_environment.h"
#include "platform/text_files.h"

// One batch file being run. CALL and a batch file named on a line at the prompt each add
// one; a batch file named on a line of another batch file takes that one's place.
struct BatchFrame {
  TextReader reader;
  std::string host_path;
  std::vector<std::string> arguments; // %0 (the name as written), %1, ...; SHIFT drops the first
  bool ended = false;                 // EXIT, a missing label or the end of the file
  unsigned jumps = 0;                 // GOTOs and chains so far: a FOR that made one stops
  bool caller_echo_on = true;         // the echo state given back when it returns
  // The batch file a generation run wrote: a batch file named on its lines runs as by
  // CALL and an EXIT inside it returns here, so its return lines and clean-up line run.
  bool generation = false;
  // Found below the cycle's work directory, or started by one that was: its reach is
  // confined (reach.h).
  bool confined = false;
};

// Nested CALLs (and a generation batch file's batch files) are bounded, so a batch file
// that calls itself ends with a message instead of exhausting the stack.
inline constexpr size_t batch_depth_limit = 200;

// A line of MS-DOS holds at most 127 characters, so none nests more commands (the command
// that IF, CALL, FOR or LH runs, and the one that runs in turn) than that. Deeper, the line
// ends there, so that no line can exhaust the stack.
inline constexpr size_t line_nesting_limit = 127;
// The lines being run at once (a CALLed batch file runs inside the line that called it)
// nest at most this many commands together: batch files nested to batch_depth_limit, each
// line nesting its commands, still fit the stack.
inline constexpr size_t total_nesting_limit = 1000;

struct CommandState {
  int errorlevel = 0;  // the last exit code: ERRORLEVEL, and mvcommand's own exit code
  int abort_code = 0;  // non-zero: the run was ended for good (the depth limit), its exit code
  bool echo_on = true; // batch lines are shown before they run
  bool exit_requested = false;
  size_t line_nesting = 0;           // commands nested in the line being run (line_nesting_limit)
  size_t total_nesting = 0;          // and in all lines being run (total_nesting_limit)
  bool line_ended = false;           // the line being run passed the limit: nothing more of it runs
  std::string own_path;              // mvcommand's own real path
  std::string own_dir;               // the directory that holds it
  std::string adapter_dir;           // the private program directory (the adapters)
  bool adapter_dir_reported = false; // its absence was told on standard error
  std::vector<std::string> startup_path_dirs; // PATH's directories when mvcommand started
  bool started_confined = false; // started by a confined batch file: confined throughout
  bool break_on = false;         // BREAK and VERIFY only remember their state
  bool verify_on = false;
  DosEnvironment dos_environment;  // what batch files see and set (dos_environment.h)
  std::vector<BatchFrame> batches; // the batch files being run, innermost last
  DosMachineSettings dos_machine;  // what the DOS machine took from the start-up environment
  // The command running now has its standard input from '<' or a pipe; '<''s host file.
  bool input_redirected = false;
  std::string input_file;
  int ending_signal = 0; // an interrupt ended the batch files: mvcommand ends by it too
};

// Fills in the interpreter's own paths, names it in COMSPEC for the programs it starts, and
// starts the DOS environment from the host environment.
void initialize_command_state(CommandState& state);
