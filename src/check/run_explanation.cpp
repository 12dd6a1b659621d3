#include "check/run_explanation.h"

#include <vector>

#include "check/findings.h"
#include "check/head_explanation.h"
#include "check/member_listing.h"
#include "check/member_program.h"
#include "check/member_unpacking.h"
#include "check/reporting.h"
#include "check/temporary_listing.h"
#include "def/batch_sink.h"
#include "def/def_reader.h"
#include "def/section_selection.h"
#include "driver/generation_run.h"
#include "driver/preparation.h"
#include "platform/console.h"
#include "platform/dos_path.h"
#include "platform/host_files.h"
#include "platform/process.h"

namespace {

std::string yes_no(bool value) {
  return value ? "on" : "off";
}

std::string archive_kind(const RunState& state) {
  if (state.is_lzh && state.is_zip)
    return "LZH and ZIP: both list readers run, the ZIP list stands";
  if (state.is_lzh)
    return "LZH: the members come from its headers";
  if (state.is_zip)
    return "ZIP: the members come from the lister's listing";
  return "neither LZH nor ZIP: the run builds no member list";
}

std::string settings_text(const RunState& state, const std::string& run_list_path) {
  const ExtensionTable& table = state.extensions;
  std::string text = "settings:\n";
  text += "  archive: " + shown_text(state.archive_path) + " (" + archive_kind(state) + ")\n";
  text += "  work area: " + shown_text(state.tmp_base) + "\n";
  text += "  work directory: " + shown_text(state.work_dir) + " (not created here)\n";
  text += "  batch file: " + shown_text(state.batch_path) + "\n";
  if (state.is_zip)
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

// Why the generation run stops before it chooses a section, in the run's own checks.
FatalError work_directory_problem(const RunState& state, std::string& why) {
  switch (early_stop(state)) {
  case EarlyStop::none:
    return FatalError::none;
  case EarlyStop::names_taken:
    why = "the work directory names \"$mvtmp1$\" to \"$mvtmp9$\" are all taken";
    break;
  case EarlyStop::no_digit_left:
    why = "no digit from 1 to 9 has both a free work directory name and a batch file name "
          "that is no directory";
    break;
  case EarlyStop::work_area_unusable:
    why = "the work area " + quoted(state.tmp_base) + " is no directory";
    break;
  }
  return FatalError::temporary_file;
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
  state.batch_file.to_memory = true;
  std::vector<ExaminedHead> heads;
  state.condition_trace = [&heads](const ConditionTrace& step) {
    if (step.kind == ConditionTraceKind::head)
      heads.push_back({step.line_number, step.text, {}});
    else if (!heads.empty())
      heads.back().steps.push_back(step);
  };

  FatalError error = prepare_run(state, {program, archive, def_argument});
  if (error != FatalError::none) {
    close_def_file(state.def_file);
    report_fatal_error(error);
    return 2;
  }
  // Show the names of the digit the run would take.
  if (takeable_work_directory_index(state) < work_directory_names)
    use_work_directory_index(state, takeable_work_directory_index(state));
  const std::string run_list_path = state.list_path;
  std::string text = settings_text(state, run_list_path);

  std::string why;
  error = work_directory_problem(state, why);
  if (error != FatalError::none) {
    close_def_file(state.def_file);
    console_write(text + "the run stops before it chooses a section: " + why + "\n");
    report_fatal_error(error);
    return 2;
  }
  // The tool's own listing file, in place of the run's: failing to make one says nothing
  // of the run.
  TemporaryListing listing;
  if (state.is_zip && !start_temporary_listing(listing, state)) {
    close_def_file(state.def_file);
    console_write(text);
    console_write_error("morvide-check: no temporary directory can be made for the listing "
                        "file, so the run cannot be explained\n");
    return 2;
  }
  SectionChoice choice = process_sections(state);
  error = choice.error;
  end_temporary_listing(listing);
  close_def_file(state.def_file);

  bool list_built = error == FatalError::temporary_file;
  for (const ExaminedHead& head : heads)
    list_built = list_built || head.text[0] == '#';
  if (!list_built)
    text += "members: not listed, since the run reaches no condition head\n";
  else if (error != FatalError::temporary_file)
    text += members_text(state, choice);
  // The run warns of an archive it cannot open; here it is a finding at the head where the
  // members are counted.
  int code = 0;
  if (!choice.archive_failure.empty()) {
    int line = 0;
    for (const ExaminedHead& head : heads) {
      if (line == 0 && head.text[0] == '#')
        line = head.line_number;
    }
    Findings findings;
    add_finding(findings, {line, Severity::warning, shown_text(choice.archive_failure)});
    console_write(format_findings(def_argument, findings));
    code = findings_exit_code(findings);
  }

  text += heads_text(state, heads);
  if (error != FatalError::none) {
    if (error == FatalError::temporary_file)
      text += "the listing file cannot be read: the lister " + quoted(state.archiver) +
              " did not write it\n";
    console_write(text);
    report_fatal_error(error);
    return 2;
  }
  if (!choice.chosen) {
    console_write(text + "no section is chosen: the run writes no batch file, removes "
                         "its work directory and ends with exit code 0\n");
    return code;
  }
  text += "chosen: the section of the head on line " + std::to_string(choice.head_line) + "\n";
  write_cleanup_line(state.batch_file, def_argument);
  if (!close_batch_sink(state.batch_file)) {
    // A value that would break its batch line ends the run as it ends the real one.
    console_write(text + "the batch file cannot be written: a line would hold a line "
                         "break, carriage return or Ctrl-Z from a value, or a value with a "
                         "double quote\n");
    report_fatal_error(FatalError::temporary_file);
    return 2;
  }
  std::vector<std::string> lines = batch_lines(state);
  const std::string member = chosen_member_name(heads);
  console_write(text + batch_text_shown(state, lines) + member_program_text(state, member, lines) +
                member_unpacking_text(state, member, lines));
  return code;
}
