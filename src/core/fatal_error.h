#pragma once
// The errors that end a run. They travel back to main as values, so that a tool can run
// the same procedures and report an error instead of ending; main prints the message and
// exits with 255.
#include <string>

enum class FatalError {
  none,
  def_not_openable,
  def_format,
  undeclared_extension,
  temporary_file,
};

// The message as the run prints it: Shift-JIS bytes, with its line break.
std::string fatal_error_message(FatalError error);
