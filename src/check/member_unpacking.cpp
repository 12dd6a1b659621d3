#include "check/member_unpacking.h"

#include "check/reporting.h"
#include "cycle/archive_kinds.h"
#include "dos_command/blanks.h"
#include "dos_command/command_line.h"
#include "interpreter/builtins.h"
#include "platform/ascii_case.h"

namespace {

size_t last_separator(const std::string& name) {
  return name.find_last_of("\\/");
}

// "ARCHIVER e ..." after the writer's rewriting: the archiver as the run names it (or lha
// in a case the writer leaves alone, which still finds the adapter), then the command
// letter e in either case.
bool unpacks_without_directories(const RunState& state, const std::string& line) {
  CommandName command = split_command_name(trim_blanks(line), is_builtin_name);
  std::string name = without_quotes(command.name);
  const ArchiveKindRule& lzh = archive_kind_rule(ArchiveKind::lzh);
  if (!equals_ignoring_case(name, state.archiver) &&
      !equals_ignoring_case(name, lzh.command_word) &&
      !equals_ignoring_case(name, lzh.default_archiver))
    return false;
  std::string rest = trim_blanks(command.argument);
  return rest.size() >= 2 && (rest[0] == 'e' || rest[0] == 'E') && is_blank(rest[1]);
}

bool names_member(const std::string& line, const std::string& member_name) {
  return lower_ascii(line).find(lower_ascii(member_name)) != std::string::npos;
}

} // namespace

void watch_unpacking(const RunState& state, const std::string& member_name, const std::string& line,
                     size_t number, UnpackingWatch& watch) {
  if (watch.unpacking == 0 && unpacks_without_directories(state, line))
    watch.unpacking = number;
  else if (watch.unpacking > 0 && watch.naming == 0 && !member_name.empty() &&
           names_member(line, member_name))
    watch.naming = number;
}

std::string member_unpacking_text(const RunState& state, const std::string& member_name,
                                  const UnpackingWatch& watch) {
  ArchiveKind kind = ArchiveKind::zip;
  if (!standing_kind(state.archive_kinds, kind) || kind != ArchiveKind::lzh ||
      member_name.empty() || watch.naming == 0)
    return "";
  size_t separator = last_separator(member_name);
  if (separator == std::string::npos)
    return "";
  return "\"$C\" is " + shown_text(member_name) + ", but batch line " +
         std::to_string(watch.unpacking) + " unpacks it without its directory, as " +
         shown_text(member_name.substr(separator + 1)) + ", so batch line " +
         std::to_string(watch.naming) + " does not find it; \"lha x\" keeps the directories\n";
}
