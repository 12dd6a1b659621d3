#pragma once
// Fatal errors are returned up to the program's main, which prints the message and ends
// with exit code 255.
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
