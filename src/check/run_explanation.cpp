#include "check/run_explanation.h"

#include <optional>
#include <vector>

#include "check/def_layout.h"
#include "check/def_lint.h"
#include "check/findings.h"
#include "check/head_explanation.h"
#include "check/member_program.h"
#include "check/member_unpacking.h"
#include "check/reporting.h"
#include "cycle/archive_kinds.h"
#include "def/member_name.h"
#include "def/section_selection.h"
#include "driver/generation_run.h"
#include "platform/console.h"
#include "platform/environment.h"

namespace {

std::string yes_no(bool value) {
  return value ? "on" : "off";
}

std::string archive_kind(const RunState& state) {
  const ArchiveKinds& kinds = state.archive_kinds;
  ArchiveKind standing = ArchiveKind::lzh;
  if (!standing_kind(kinds, standing)) {
    ArchiveKinds every;
    every.named.fill(true);
    return "neither " + kind_names(every, " nor ") + ": the run builds no member list";
  }
  const ArchiveKindRule& rule = archive_kind_rule(standing);
  if (kind_names(kinds, "") != rule.name)
    return kind_names(kinds, " and ") + ": each kind's list reader runs, the " + rule.name +
           " list stands";
  return std::string(rule.name) + ": the members come from " + rule.members_from;
}

std::string settings_text(const RunState& state, const std::string& run_list_path) {
  const ExtensionTable& table = state.extensions;
  std::string text = "settings:\n";
  text += "  archive: " + shown_text(state.archive_path) + " (" + archive_kind(state) + ")\n";
  text += "  work area: " + shown_text(state.tmp_base) + "\n";
  text += "  work directory: " + shown_text(state.work_dir) + " (not created here)\n";
  text += "  batch file: " + shown_text(state.batch_path) + "\n";
  if (lists_into_file(state.archive_kinds))
    text += "  listing file: " + shown_text(run_list_path) +
            " (here a temporary file, removed afterwards)\n";
  text += "  archiver: " + (state.archiver.empty() ? "none" : shown_text(state.archiver)) + "\n";
  text += "  silent mode: " + yes_no(state.silent_mode) + "\n";
  text += "  starting directory: " + shown_text(state.saved_cwd) + "\n";
  text += "  interpreter (COMSPEC): " + shown_text(environment_value("COMSPEC")) + "\n";
  text += "  capacity: " + std::to_string(table.capacity) + "\n";
  text += "  entries (" + std::to_string(table.entry_count) + "):";
  for (size_t e = 0; e < table.entries.size(); ++e)
    text += (e == 0 ? " " : ", ") + quoted(table.entries[e]);
  return text + "\n";
}

// The entries that a member counts for: one, or every entry of an extension declared
// twice. The run's own classification of that member alone.
std::vector<int> entries_counting(const RunState& state, const std::string& name) {
  ExtensionTable table = state.extensions;
  MemberList member;
  member.names = {name};
  member.member_count = 1;
  classify_members(table, member);
  std::vector<int> entries;
  for (int e = 0; e < table.entry_count; ++e) {
    if (table.counts[e] > 0)
      entries.push_back(e);
  }
  return entries;
}

std::string members_text(const RunState& state, const SectionChoice& choice) {
  const MemberList& members = state.members;
  const ExtensionTable& table = state.extensions;
  std::string text = "members (" + std::to_string(members.member_count) + "):\n";
  if (!choice.archive_failure.empty())
    text += "  none: the archive cannot be opened, and the run counts no members\n";
  for (int m = 0; m < members.member_count; ++m) {
    std::vector<int> entries = entries_counting(state, members.names[m]);
    std::string listed;
    for (int e : entries)
      listed += (listed.empty() ? "" : ", ") + quoted(table.entries[e]);
    text += "  " + shown_text(members.names[m]) + ": " +
            (entries.empty() ? "no entry" : "counts for " + listed) + "\n";
  }
  text += "counts:\n";
  for (int e = 0; e < table.entry_count; ++e)
    text += "  " + quoted(table.entries[e]) + ": " + std::to_string(table.counts[e]) + "\n";
  return text;
}

std::vector<std::string> batch_lines(const RunState& state) {
  std::vector<std::string> lines;
  const std::string& memory = state.batch_file.memory;
  size_t start = 0;
  while (start < memory.size()) {
    size_t end = memory.find("\r\n", start);
    if (end == std::string::npos)
      end = memory.size();
    lines.push_back(memory.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

std::string batch_text_shown(const RunState& state, const std::vector<std::string>& lines) {
  std::string text = "batch file " + shown_text(state.batch_path) + ":\n";
  for (const std::string& line : lines)
    text += "  " + shown_text(line) + "\n";
  return text;
}

// The finding for a member name that "$C" could not carry into the chosen section: the
// DEF file's lines then run without it. Nothing when there is none.
std::optional<Finding> refused_member_finding(const std::vector<ExaminedHead>& heads) {
  if (heads.empty())
    return std::nullopt;
  for (const ConditionTrace& step : heads.back().steps) {
    if (step.kind == ConditionTraceKind::member && !step.holds)
      return Finding{heads.back().line_number, Severity::warning,
                     "$C is empty: the member name " + quoted(step.text) + " " +
                         member_name_refusal(step.text)};
  }
  return std::nullopt;
}

// What "$C" stood for in the chosen section: the result of the last head examined.
std::string chosen_member_name(const std::vector<ExaminedHead>& heads) {
  if (heads.empty())
    return "";
  for (const ConditionTrace& step : heads.back().steps) {
    if (step.kind == ConditionTraceKind::result)
      return step.text;
  }
  return "";
}

} // namespace

int explain_run(const std::string& program, const std::string& def_argument,
                const std::string& archive) {
  RunState state;
  std::vector<ExaminedHead> heads;
  state.condition_trace = [&heads](const ConditionTrace& step) {
    if (step.kind == ConditionTraceKind::head)
      heads.push_back({step.line_number, step.text, {}});
    else if (!heads.empty())
      heads.back().steps.push_back(step);
  };
  GenerationRecord record;
  FatalError error =
      run_generation(state, {program, archive, def_argument}, GenerationMode::dry, record);
  if (!record.prepared) {
    report_fatal_error(error, state.fatal_cause);
    return 2;
  }
  std::string text = settings_text(state, record.list_path);
  if (!record.work_directory_taken) {
    // The cause is the run's own, said here once.
    console_write(text + "the run stops before it chooses a section: " + state.fatal_cause + "\n");
    report_fatal_error(error, "");
    return 2;
  }
  if (record.no_dry_listing_place) {
    console_write(text);
    console_write_error("morvide-check: no temporary directory can be made for the listing "
                        "file, so the run cannot be explained\n");
    return 2;
  }

  const SectionChoice& choice = record.choice;
  if (choice.listing == MemberListing::not_needed)
    text += "members: not listed, since the run reaches no condition head\n";
  else if (choice.listing == MemberListing::built)
    text += members_text(state, choice);
  // The run's warnings are findings at the head where the members are counted; a member
  // name that "$C" cannot carry, at the head that chose it.
  Findings findings;
  int counting_line = 0;
  for (const ExaminedHead& head : heads) {
    if (counting_line == 0 && head.text[0] == '#')
      counting_line = head.line_number;
  }
  for (const std::string& warning : record.warnings)
    add_finding(findings, {counting_line, Severity::warning, shown_text(warning)});
  if (std::optional<Finding> refused = refused_member_finding(heads))
    add_finding(findings, *refused);
  // The commands of the chosen section, against the members it would run among.
  if (choice.chosen && choice.listing == MemberListing::built) {
    DefLayout layout;
    read_def_layout(layout, program, def_argument);
    lint_commands_for_members(layout, choice.head_line, state.members.names, findings);
  }
  if (!findings.list.empty())
    console_write(format_findings(def_argument, findings));
  int code = findings_exit_code(findings);

  text += heads_text(state, heads);
  if (choice.error != FatalError::none) {
    if (choice.listing == MemberListing::unreadable)
      text += "the listing file cannot be read: the lister " + quoted(state.archiver) +
              " did not write it\n";
    console_write(text);
    report_fatal_error(error, state.fatal_cause);
    return 2;
  }
  if (!choice.chosen) {
    console_write(text + "no section is chosen: the run writes no batch file, removes "
                         "its work directory and ends with exit code 0\n");
    return code;
  }
  text += "chosen: the section of the head on line " + std::to_string(choice.head_line) + "\n";
  if (!record.batch_file_written) {
    // A value that would break its batch line ends the run as it ends the real one.
    console_write(text + "the batch file cannot be written: a line would hold a line "
                         "break, carriage return or Ctrl-Z from a value, or a value with a "
                         "double quote\n");
    report_fatal_error(error, state.fatal_cause);
    return 2;
  }
  std::vector<std::string> lines = batch_lines(state);
  const std::string member = chosen_member_name(heads);
  console_write(text + batch_text_shown(state, lines) + member_program_text(state, member, lines) +
                member_unpacking_text(state, member, lines));
  return code;
}
