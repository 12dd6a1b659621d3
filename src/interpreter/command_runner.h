#pragma once
// Running command lines: pipes, redirections, built-ins, batch files and host programs.
// ERRORLEVEL changes when a program ran (its exit code) or could not be started (1), and
// when a line outside any batch file names nothing that can be found (1). A name that finds
// nothing inside a batch file leaves it as it was, as do the built-ins, failed or not.
#include <string>

#include "interpreter/command_state.h"

// A whole line ('@' in front is dropped): REM, then its pipes ("A | B": A's output is B's input,
// through a temporary file) and each part's redirections ('<', '>', '>>'; NUL and CON as devices).
void run_command_line(CommandState& state, const std::string& line);

// One command without pipes or redirections: a drive alone, a built-in, or a program.
// `by_call`: a batch file it names returns here when it ends (CALL).
void run_simple_command(CommandState& state, const std::string& text, bool by_call = false);

// The nesting of the line as it was when made, given back when it goes, whatever levels
// were entered meanwhile.
struct NestingScope {
  explicit NestingScope(CommandState& state)
      : state(state), saved_line(state.line_nesting), saved_total(state.total_nesting) {}
  ~NestingScope() {
    state.line_nesting = saved_line;
    state.total_nesting = saved_total;
  }
  NestingScope(const NestingScope&) = delete;
  NestingScope& operator=(const NestingScope&) = delete;
  CommandState& state;
  size_t saved_line;
  size_t saved_total;
};

// Enters one level deeper in the line. Beyond line_nesting_limit or total_nesting_limit:
// false, and the line ends with a message.
bool enter_nested_level(CommandState& state);

// Runs the command that a built-in (IF, CALL, FOR, LH) runs as part of its line, one level
// deeper (see enter_nested_level).
void run_nested_command(CommandState& state, const std::string& text, bool by_call = false);
