#include "check/member_program.h"

#include <optional>

#include "adapters/lzh_members.h"
#include "adapters/zip_extraction.h"
#include "check/reporting.h"
#include "cycle/archive_kinds.h"
#include "dos_command/blanks.h"
#include "dos_command/command_line.h"
#include "dos_machine/dos_machine.h"
#include "dos_machine/program_kind.h"
#include "interpreter/builtins.h"
#include "platform/ascii_case.h"

namespace {

// The member's first bytes, read as the adapters read them from the archive of the kind
// whose member list stands; nothing when they cannot be.
std::optional<std::string> member_start(const RunState& state, const std::string& member_name) {
  constexpr size_t bytes_judged = 4;
  ArchiveKind kind = ArchiveKind::lzh;
  if (!standing_kind(state.archive_kinds, kind))
    return std::nullopt;
  switch (kind) {
  case ArchiveKind::lzh:
    return lzh_member_start(state.archive_path, member_name, bytes_judged);
  case ArchiveKind::zip:
    return zip_member_start(state.archive_path, member_name, bytes_judged);
  }
  return std::nullopt;
}

std::string machine_text() {
  DosMachine machine = find_dos_machine(startup_dos_machine_settings());
  if (machine.turned_off)
    return "MORVIDE_DOS=none turns the DOS machine off: it does not run";
  if (!machine.found)
    return "no DOS machine is installed (" + shown_text(machine.wanted) +
           " is not found): it does not run; install dosbox";
  return "it runs in the DOS machine " + shown_text(machine.host_path);
}

} // namespace

bool line_runs_member(const std::string& line, const std::string& member_name) {
  std::string text = trim_blanks(line);
  while (!text.empty() && text[0] == '@')
    text = trim_blanks(text.substr(1));
  std::string name = split_command_name(text, is_builtin_name).name;
  return equals_ignoring_case(name, member_name) ||
         (name.size() > member_name.size() &&
          equals_ignoring_case(name.substr(name.size() - member_name.size()), member_name) &&
          name[name.size() - member_name.size() - 1] == '\\');
}

std::string member_program_text(const RunState& state, const std::string& member_name,
                                size_t running_line) {
  if (member_name.empty() || running_line == 0)
    return "";
  std::string text = "\"$C\" runs on batch line " + std::to_string(running_line) + ": " +
                     shown_text(member_name) + " ";
  std::optional<std::string> start = member_start(state, member_name);
  if (!start)
    return text + "cannot be read from the archive here, so its kind is not known\n";
  ProgramKind kind = program_kind_of(member_name, *start, false);
  text += std::string("is ") + program_kind_text(kind);
  switch (kind) {
  case ProgramKind::dos_program:
    return text + "; " + machine_text() + "\n";
  case ProgramKind::host_program:
    return text + ": unpacked from the archive, it is never started\n";
  case ProgramKind::batch_file:
    return text + ": it runs in the interpreter\n";
  case ProgramKind::not_a_program:
    break;
  }
  return text + ": \"Bad command or file name\"\n";
}
