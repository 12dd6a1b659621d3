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
#include "platform/standard_streams.h"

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

// The finding for a member name that "$C" could not carry into the chosen section: the
// DEF file's lines then run without it. Nothing when there is none.
std::optional<Finding> refused_member_finding(const std::optional<ExaminedHead>& last_head) {
  if (!last_head)
    return std::nullopt;
  for (const ConditionTrace& step : last_head->steps) {
    if (step.kind == ConditionTraceKind::member && !step.holds)
      return Finding{last_head->line_number, Severity::warning,
                     "$C is empty: the member name " + quoted(step.text) + " " +
                         member_name_refusal(step.text)};
  }
  return std::nullopt;
}

// What "$C" stood for in the chosen section: the result of the last head examined.
std::string chosen_member_name(const std::optional<ExaminedHead>& last_head) {
  if (!last_head)
    return "";
  for (const ConditionTrace& step : last_head->steps) {
    if (step.kind == ConditionTraceKind::result)
      return step.text;
  }
  return "";
}

std::string chosen_text(const SectionChoice& choice) {
  return "chosen: the section of the head on line " + std::to_string(choice.head_line) + "\n";
}

// What the first run came to, of the heads it examined: no more than the last head and the
// line of the first condition head, whatever the number of heads.
struct HeadsSeen {
  std::optional<ExaminedHead> last;
  int first_condition_line = 0; // where the members are counted
};

void take_head_step(HeadsSeen& seen, const ConditionTrace& step) {
  if (step.kind == ConditionTraceKind::head) {
    seen.last = ExaminedHead{step.line_number, step.text, {}};
    if (seen.first_condition_line == 0 && step.text[0] == '#')
      seen.first_condition_line = step.line_number;
  } else if (seen.last) {
    seen.last->steps.push_back(step);
  }
}

// The second run, which shows each head as the run examines it and, when the first run
// wrote the batch file, each batch line as the run writes it.
struct RunShown {
  RunState state;
  std::optional<ExaminedHead> head; // the head at hand, until its result
  bool any_head = false;
  std::string chosen_text; // what stands before the batch lines; empty: they are not shown
  std::string member;      // what "$C" stands for
  size_t batch_lines = 0;
  size_t running_line = 0; // the first batch line that runs the member
  UnpackingWatch unpacking;
};

void show_head(RunShown& shown) {
  if (shown.head)
    console_write(head_text(shown.state, *shown.head));
  shown.head.reset();
}

void show_head_step(RunShown& shown, const ConditionTrace& step) {
  if (step.kind == ConditionTraceKind::head) {
    show_head(shown);
    if (!shown.any_head)
      console_write("heads examined:\n");
    shown.any_head = true;
    shown.head = ExaminedHead{step.line_number, step.text, {}};
    return;
  }
  if (!shown.head)
    return;
  shown.head->steps.push_back(step);
  if (step.kind == ConditionTraceKind::result)
    show_head(shown);
}

void show_batch_line(RunShown& shown, const std::string& line) {
  if (shown.chosen_text.empty())
    return;
  if (shown.batch_lines == 0) {
    show_head(shown);
    console_write(shown.chosen_text + "batch file " + shown_text(shown.state.batch_path) + ":\n");
  }
  ++shown.batch_lines;
  console_write("  " + shown_text(line) + "\n");
  if (shown.running_line == 0 && !shown.member.empty() && line_runs_member(line, shown.member))
    shown.running_line = shown.batch_lines;
  watch_unpacking(shown.state, shown.member, line, shown.batch_lines, shown.unpacking);
}

} // namespace

int explain_run(const std::string& program, const std::string& def_argument,
                const std::string& archive) {
  // The run goes twice, dry both times: first to learn what it comes to, then to show
  // its heads and batch lines as it reaches them, so that neither is held whole.
  RunState state;
  HeadsSeen seen;
  state.condition_trace = [&seen](const ConditionTrace& step) { take_head_step(seen, step); };
  state.batch_file.line_handler = [](const std::string&) {};
  GenerationRecord record;
  const std::vector<std::string> arguments = {program, archive, def_argument};
  FatalError error = run_generation(state, arguments, GenerationMode::dry, record);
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
  for (const std::string& warning : record.warnings)
    add_finding(findings, {seen.first_condition_line, Severity::warning, shown_text(warning)});
  if (std::optional<Finding> refused = refused_member_finding(seen.last))
    add_finding(findings, *refused);
  // The commands of the chosen section, against the members it would run among.
  if (choice.chosen && choice.listing == MemberListing::built)
    lint_commands_for_members(program, def_argument, choice.head_line, state.members.names,
                              findings);
  if (!findings.list.empty())
    console_write(format_findings(def_argument, findings));
  int code = findings_exit_code(findings);
  console_write(text);

  RunShown shown;
  const bool batch_shown =
      choice.error == FatalError::none && choice.chosen && record.batch_file_written;
  if (batch_shown)
    shown.chosen_text = chosen_text(choice);
  shown.member = chosen_member_name(seen.last);
  shown.state.condition_trace = [&shown](const ConditionTrace& step) {
    show_head_step(shown, step);
  };
  shown.state.batch_file.line_handler = [&shown](const std::string& line) {
    show_batch_line(shown, line);
  };
  // What the second run says on standard error (the lister's complaint about a damaged
  // archive, say), the first run said already.
  StreamRedirection quiet;
  silence_standard_error(quiet);
  GenerationRecord shown_record;
  run_generation(shown.state, arguments, GenerationMode::dry, shown_record);
  restore_stream(quiet);
  show_head(shown);
  if (!shown.any_head)
    console_write("heads examined:\n  none\n");

  if (choice.error != FatalError::none) {
    if (choice.listing == MemberListing::unreadable)
      console_write("the listing file cannot be read: the lister " + quoted(state.archiver) +
                    " did not write it\n");
    report_fatal_error(error, state.fatal_cause);
    return 2;
  }
  if (!choice.chosen) {
    console_write("no section is chosen: the run writes no batch file, removes its work "
                  "directory and ends with exit code 0\n");
    return code;
  }
  if (!record.batch_file_written) {
    // A value that would break its batch line ends the run as it ends the real one.
    console_write(chosen_text(choice) +
                  "the batch file cannot be written: a line would hold a line break, carriage "
                  "return or Ctrl-Z from a value, or a value with a double quote\n");
    report_fatal_error(error, state.fatal_cause);
    return 2;
  }
  console_write(member_program_text(state, shown.member, shown.running_line) +
                member_unpacking_text(state, shown.member, shown.unpacking));
  return code;
}
