#pragma once
// The errors that end a run. They travel back to main as values, so that a tool can run
// the same procedures and report an error instead of ending; main prints the message and
// exits with 255. Each comes with its cause in the user's words, which main writes to
// stderr after the message, and which a tool can show as the run would.
#include <string>

#include "core/run_state.h"

enum class FatalError {
  none,
  def_not_openable,
  def_format,
  undeclared_extension,
  temporary_file,
};

// The message as the run prints it: Shift-JIS bytes, with its line break.
std::string fatal_error_message(FatalError error);

// Keeps `cause` as the reason the run ends with `error`, and returns `error`.
FatalError fail(RunState& state, FatalError error, const std::string& cause);

// Outside text (a path, a DEF line) as a cause names it: in single quotes, control bytes
// shown as "\xHH".
std::string named(const std::string& text);
