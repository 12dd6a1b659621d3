#pragma once
// What kind of program a file is, from its name and its first bytes: a host program (an
// ELF file, a "#!" script, or any other file with an execute bit), an MS-DOS program (a
// ".COM" file that is no host program by its content, or an ".EXE" file that starts with
// "MZ" or "ZM"), a batch file (".BAT"), or nothing that runs.
#include <string>

enum class ProgramKind { not_a_program, host_program, dos_program, batch_file };

ProgramKind program_kind(const std::string& host_path);

// The same rule for a file known by its name, its first four bytes (fewer for a shorter
// file) and whether it has an execute bit: a member of an archive, for instance.
ProgramKind program_kind_of(const std::string& name, const std::string& start, bool executable);

// "a host program", "an MS-DOS program", "a batch file", "not a program".
const char* program_kind_text(ProgramKind kind);
