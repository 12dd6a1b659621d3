#pragma once
// Finding the program a command names, ASCII case ignored everywhere. A name with a
// directory part: that path as written, then with ".COM", ".EXE", ".BAT". A bare name: the
// adapter directory, the interpreter's own directory and each PATH directory in turn (those
// of mvcommand's start first, then those a batch file added; the name as written, then
// with ".COM", ".EXE", ".BAT"; in the first two also without such an extension), and only
// then the current directory (as written, then with those extensions). Batch files and
// MS-DOS programs count, and host programs with an execute bit (below the cycle's work
// directory whatever their bits, so that running one is refused by name). So a file
// unpacked from an archive never stands in for a program the batch file names. When the
// adapter directory is missing, the name of one of its programs finds nothing: a host
// program of that name would take other command forms and DOS paths it cannot read.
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

FoundProgram find_program(const CommandState& state, const std::string& name);
