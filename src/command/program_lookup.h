#pragma once
// Finding the program a command names. Our own directories and PATH come before the
// current directory, so a file unpacked from an archive never stands in for a program
// that the batch file names.
#include <string>

#include "command/command_state.h"
#include "command/program_kind.h"

struct FoundProgram {
  bool found = false;
  std::string host_path;
  ProgramKind kind = ProgramKind::not_a_program;
  bool is_ours = false; // found in the adapter directory or the interpreter's own one
  // Not found: the name is one of the adapter directory's programs, and that directory is
  // missing (no host program of the name stands in for it).
  bool adapter_dir_missing = false;
};

// ASCII case is ignored. A name with a directory part is that path, then the path with
// ".COM", ".EXE" and ".BAT". A bare name is tried the same way in the adapter directory,
// the interpreter's own directory and the PATH directories (start-up PATH first; the first
// two also take the name without its extension, so "lha.exe" reaches the adapter), then in
// the current directory. Batch files, MS-DOS programs and executable host programs count;
// below the work directory a host file counts whatever its bits, so that running it is
// refused by name rather than "not found". An adapter's name finds nothing while the
// adapter directory is missing: a host program of that name would misread DOS forms.
FoundProgram find_program(const CommandState& state, const std::string& name);
