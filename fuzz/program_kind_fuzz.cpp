// libFuzzer target: the program-kind test on any name, first bytes and execute bit: the
// input's first byte is the bit (bit 0), its first line after that the name, the rest the
// file's start. A ".BAT" name is always a batch file; ELF files and "#!" scripts are always
// host programs, whatever the name says; an MS-DOS program needs a ".COM" or ".EXE" name.
#include <cstdint>
#include <string>

#include "dos_command/dos_words.h"
#include "dos_machine/program_kind.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0)
    return 0;
  const bool executable = data[0] & 1;
  const std::string input(reinterpret_cast<const char*>(data) + 1, size - 1);
  const size_t line_end = input.find('\n');
  const std::string name = input.substr(0, line_end);
  const std::string start = line_end == std::string::npos ? "" : input.substr(line_end + 1, 4);
  ProgramKind kind = program_kind_of(name, start, executable);
  const bool bat = ends_with_ignoring_case(name, ".BAT");
  const bool host_content = start.starts_with("\x7f"
                                              "ELF") ||
                            start.starts_with("#!");
  if ((bat && kind != ProgramKind::batch_file) ||
      (!bat && host_content && kind != ProgramKind::host_program) ||
      (kind == ProgramKind::dos_program && !ends_with_ignoring_case(name, ".COM") &&
       !ends_with_ignoring_case(name, ".EXE")) ||
      (kind == ProgramKind::not_a_program && executable && !bat))
    __builtin_trap();
  if (std::string(program_kind_text(kind)).empty())
    __builtin_trap();
  return 0;
}
