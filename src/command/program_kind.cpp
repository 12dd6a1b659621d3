#include "command/program_kind.h"

#include "command/dos_words.h"
#include "platform/host_files.h"

namespace {

// ELF files and "#!" scripts are the host's own programs whatever their name or bits.
bool has_host_program_content(const std::string& start) {
  return start.starts_with("\x7f"
                           "ELF") ||
         start.starts_with("#!");
}

} // namespace

ProgramKind program_kind(const std::string& host_path) {
  HostFileStatus status = host_file_status(host_path, true);
  if (!status.is_regular)
    return ProgramKind::not_a_program;
  if (ends_with_ignoring_case(host_path, ".BAT"))
    return ProgramKind::batch_file;
  std::string start = read_host_file_start(host_path, 4);
  if (has_host_program_content(start))
    return ProgramKind::host_program;
  if (ends_with_ignoring_case(host_path, ".COM"))
    return ProgramKind::dos_program;
  if (ends_with_ignoring_case(host_path, ".EXE") &&
      (start.starts_with("MZ") || start.starts_with("ZM")))
    return ProgramKind::dos_program;
  return status.is_executable ? ProgramKind::host_program : ProgramKind::not_a_program;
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
