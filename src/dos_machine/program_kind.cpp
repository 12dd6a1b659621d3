#include "dos_machine/program_kind.h"

#include "dos_command/dos_words.h"
#include "platform/host_files.h"

namespace {

// ELF files and "#!" scripts are the host's own programs whatever their name or bits.
bool has_host_program_content(const std::string& start) {
  return start.starts_with("\x7f"
                           "ELF") ||
         start.starts_with("#!");
}

} // namespace

ProgramKind program_kind_of(const std::string& name, const std::string& start, bool executable) {
  if (ends_with_ignoring_case(name, ".BAT"))
    return ProgramKind::batch_file;
  if (has_host_program_content(start))
    return ProgramKind::host_program;
  if (ends_with_ignoring_case(name, ".COM"))
    return ProgramKind::dos_program;
  if (ends_with_ignoring_case(name, ".EXE") && (start.starts_with("MZ") || start.starts_with("ZM")))
    return ProgramKind::dos_program;
  return executable ? ProgramKind::host_program : ProgramKind::not_a_program;
}

ProgramKind program_kind(const std::string& host_path) {
  HostFileStatus status = host_file_status(host_path, true);
  if (!status.is_regular)
    return ProgramKind::not_a_program;
  std::string start =
      ends_with_ignoring_case(host_path, ".BAT") ? "" : read_host_file_start(host_path, 4);
  return program_kind_of(host_path, start, status.is_executable);
}

const char* program_kind_text(ProgramKind kind) {
  switch (kind) {
  case ProgramKind::host_program:
    return "a host program";
  case ProgramKind::dos_program:
    return "an MS-DOS program";
  case ProgramKind::batch_file:
    return "a batch file";
  case ProgramKind::not_a_program:
    break;
  }
  return "not a program";
}
