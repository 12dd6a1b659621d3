#pragma once
// Finding the program a command names. Our own directories and PATH come before the
// current directory, so a file unpacked from an archive never stands in for a program
// that the batch file names.
#include <string>

#include "dos_machine/program_kind.h"
#include "interpreter/command_state.h"

struct FoundProgram {
  bool found = false;
  std::string host_path;
  ProgramKind kind = ProgramKind::not_a_program;
  bool is_ours = false; // found in the adapter directory or the interpreter's own one
  // Not found: the name is one of the adapter directory's programs, and that directory is
  // missing (no host program of the name stands in for it).
  bool adapter_dir_missing = false;
};

// The program that `name` names, ASCII case ignored, tried as written and with ".COM",
// ".EXE" and ".BAT". A bare name is looked for in our two directories (where "lha.exe"
// also finds "lha"), then PATH (its start-up entries first), then the current directory.
// Below the work directory a file counts whatever its bits, so that running it is refused
// by name, not "not found". An adapter's name finds nothing while the adapter directory is
// missing: a host program of that name would misread the DOS command forms.
FoundProgram find_program(const CommandState& state, const std::string& name);
