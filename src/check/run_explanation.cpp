#include "check/run_explanation.h"

#include <cctype>
#include <vector>

#include "check/def_layout.h"
#include "check/fatal_report.h"
#include "check/shown_text.h"
#include "check/temporary_listing.h"
#include "def/batch_sink.h"
#include "def/condition.h"
#include "def/def_reader.h"
#include "def/section_selection.h"
#include "driver/generation_run.h"
#include "driver/preparation.h"
#include "driver/text_rules.h"
#include "platform/dos_path.h"
#include "platform/environment.h"
#include "platform/host_files.h"
#include "platform/host_process.h"

namespace {

// One head as the run examined it, with the steps its trace reported.
struct ExaminedHead {
  int line_number = 0;
  std::string text;
  std::vector<ConditionTrace> steps;
};

std::string members_phrase(int count) {
  return std::to_string(count) + (count == 1 ? " member" : " members");
}

std::string yes_no(bool value) {
  return value ? "on" : "off";
}

// A term as written: bare when it is letters and digits, else quoted.
std::string term_shown(const std::string& term) {
  for (char c : term) {
    if (!std::isalnum(static_cast<unsigned char>(c)))
      return quoted(term);
  }
  return term;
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

// The generation run stops before it chooses a section when it has no free name or cannot
// make the work directory in the work area. The private default work area is made by the
// run when it is missing.
FatalError work_directory_problem(const RunState& state, std::string& why) {
  if (state.dir_index >= work_directory_names) {
    why = "the work directory names \"$mvtmp1$\" to \"$mvtmp9$\" are all taken";
    return FatalError::temporary_file;
  }
  if (state.tmp_base.empty())
    return FatalError::none;
  HostPath area = translate_path(state.tmp_base);
  HostFileStatus status = host_file_status(area.path, true);
  bool usable = status.is_directory || (state.tmp_base == default_work_area() && !status.exists);
  if (area.valid && usable)
    return FatalError::none;
  why = "the work area " + quoted(state.tmp_base) + " is no directory";
  return FatalError::temporary_file;
}

std::string members_text(const RunState& state) {
  const MemberList& members = state.members;
  const ExtensionTable& table = state.extensions;
  std::string text = "members (" + std::to_string(members.member_count) + "):\n";
  for (int m = 0; m < members.member_count; ++m) {
    int entry = members.ext_index[m];
    text += "  " + shown_text(members.names[m]) + ": " +
            (entry < 0 ? "no entry" : "counts for " + quoted(table.entries[entry])) + "\n";
  }
  text += "counts:\n";
  for (int e = 0; e < table.entry_count; ++e)
    text += "  " + quoted(table.entries[e]) + ": " + std::to_string(table.counts[e]) + "\n";
  return text;
}

std::string needs_phrase(const ConditionClause& clause, const std::string& condition) {
  switch (clause.op) {
  case ConditionOperator::equals_zero:
    return "needs 0";
  case ConditionOperator::equals_one:
    return "needs 1";
  case ConditionOperator::more_than_one:
    return "needs more than 1";
  default:
    break;
  }
  std::string written =
      without_line_end(condition.substr(std::min(clause.operator_position, condition.size()), 2));
  return written.empty() ? "no operator follows" : quoted(written) + " is no operator";
}

// "exe has 2 members, needs 1", or for several terms "exe+com have 1 member (exe 0, com 1)".
std::string clause_phrase(const std::vector<ConditionTrace>& terms, int sum,
                          const std::string& needs) {
  if (terms.size() == 1)
    return term_shown(terms[0].text) + " has " + members_phrase(sum) + ", " + needs;
  std::string names;
  std::string counts;
  for (const ConditionTrace& term : terms) {
    names += (names.empty() ? "" : "+") + term_shown(term.text);
    counts +=
        (counts.empty() ? "" : ", ") + term_shown(term.text) + " " + std::to_string(term.value);
  }
  return names + " have " + members_phrase(sum) + " (" + counts + "), " + needs;
}

std::string archive_name_explanation(const RunState& state, const ExaminedHead& head, bool chosen) {
  std::string name = without_last_character(head.text.substr(1));
  if (name.empty())
    return "the name is empty";
  std::string path = lower_ascii(state.archive_path);
  std::string wanted = lower_ascii(name);
  if (chosen)
    return "the archive path ends with " + quoted(name);
  size_t found = path.find(wanted);
  if (found != std::string::npos && path.ends_with(wanted))
    return quoted(name) + " first occurs in the archive path before its end";
  return "the archive path does not end with " + quoted(name);
}

// The head's outcome: its clauses as the trace reported them, then the result.
std::string condition_explanation(const ExaminedHead& head, bool& chosen) {
  const std::string condition = head.text.substr(1);
  ParsedCondition parsed = parse_condition(condition);
  std::vector<std::string> phrases;
  std::vector<ConditionTrace> terms;
  size_t clause = 0;
  std::string member_note;
  bool has_result = false;
  for (const ConditionTrace& step : head.steps) {
    switch (step.kind) {
    case ConditionTraceKind::term:
      terms.push_back(step);
      break;
    case ConditionTraceKind::clause:
      phrases.push_back(
          clause_phrase(terms, step.value, needs_phrase(parsed.clauses[clause], condition)));
      terms.clear();
      ++clause;
      break;
    case ConditionTraceKind::member:
      member_note = step.holds ? "$C = " + quoted(step.text)
                               : "$C is empty: the member name " + quoted(step.text) +
                                     " is not put into a command line";
      break;
    case ConditionTraceKind::result:
      has_result = true;
      chosen = step.holds;
      break;
    case ConditionTraceKind::head:
      break;
    }
  }
  if (!terms.empty() && terms.back().entry_index < 0)
    phrases.push_back(quoted(terms.back().text) +
                      " names no declared extension: the run ends with a fatal error");
  else if (chosen && clause < parsed.clauses.size() &&
           parsed.clauses[clause].op == ConditionOperator::always)
    phrases.push_back("*** always holds");
  std::string text;
  for (const std::string& phrase : phrases)
    text += (text.empty() ? "" : "; ") + phrase;
  if (!has_result)
    return text;
  if (!chosen)
    return text + ": not chosen";
  if (parsed.clauses.back().op == ConditionOperator::equals_one)
    return text + ": chosen, " + (member_note.empty() ? "$C is empty" : member_note);
  return text + ": chosen";
}

std::string heads_text(const RunState& state, const std::vector<ExaminedHead>& heads,
                       int& chosen_line) {
  std::string text = "heads examined:\n";
  if (heads.empty())
    text += "  none\n";
  for (const ExaminedHead& head : heads) {
    bool chosen = false;
    std::string why;
    if (head.text[0] == '!') {
      for (const ConditionTrace& step : head.steps)
        chosen = chosen || (step.kind == ConditionTraceKind::result && step.holds);
      why = archive_name_explanation(state, head, chosen) + (chosen ? ": chosen" : ": not chosen");
    } else {
      why = condition_explanation(head, chosen);
    }
    if (chosen)
      chosen_line = head.line_number;
    text += "  line " + std::to_string(head.line_number) + ": " +
            shown_text(without_line_end(head.text)) + ": " + why + "\n";
  }
  return text;
}

std::string batch_text_shown(const RunState& state) {
  std::string text = "batch file " + shown_text(state.batch_path) + ":\n";
  const std::string& memory = state.batch_file.memory;
  size_t start = 0;
  while (start < memory.size()) {
    size_t end = memory.find("\r\n", start);
    if (end == std::string::npos)
      end = memory.size();
    text += "  " + shown_text(memory.substr(start, end - start)) + "\n";
    start = end + 2;
  }
  return text;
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
    if (state.def_file_open)
      close_def_file(state.def_file);
    report_fatal_error(error);
    return 2;
  }
  const std::string run_list_path = state.list_path;
  std::string text = settings_text(state, run_list_path);

  std::string why;
  error = work_directory_problem(state, why);
  TemporaryListing listing;
  if (error == FatalError::none && state.is_zip && !start_temporary_listing(listing, state)) {
    why = "no temporary directory can be made here for the listing file";
    error = FatalError::temporary_file;
  }
  if (error != FatalError::none) {
    close_def_file(state.def_file);
    write_standard_output(text + "the run stops before it chooses a section: " + why + "\n");
    report_fatal_error(error);
    return 2;
  }
  error = process_sections(state);
  end_temporary_listing(listing);
  close_def_file(state.def_file);

  bool list_built = error == FatalError::temporary_file;
  for (const ExaminedHead& head : heads)
    list_built = list_built || head.text[0] == '#';
  if (!list_built)
    text += "members: not listed, since the run reaches no condition head\n";
  else if (error != FatalError::temporary_file)
    text += members_text(state);

  int chosen_line = 0;
  text += heads_text(state, heads, chosen_line);
  if (error != FatalError::none) {
    if (error == FatalError::temporary_file)
      text += "the listing file cannot be read: the lister " + quoted(state.archiver) +
              " did not write it\n";
    write_standard_output(text);
    report_fatal_error(error);
    return 2;
  }
  if (!state.batch_file.is_open) {
    write_standard_output(text + "no section is chosen: the run writes no batch file, removes "
                                 "its work directory and ends with exit code 0\n");
    return 0;
  }
  write_cleanup_line(state, def_argument);
  close_batch_sink(state);
  text += "chosen: the section of the head on line " + std::to_string(chosen_line) + "\n";
  write_standard_output(text + batch_text_shown(state));
  return 0;
}
