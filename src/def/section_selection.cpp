#include "def/section_selection.h"

#include <unordered_map>

#include "archive/lzh_walker.h"
#include "archive/zip_lister.h"
#include "cycle/archive_content.h"
#include "cycle/archive_kinds.h"
#include "def/batch_writer.h"
#include "def/condition.h"
#include "def/def_reader.h"
#include "def/member_name.h"
#include "platform/ascii_case.h"
#include "platform/console.h"
#include "platform/files.h"

namespace {

void trace(RunState& state, ConditionTraceKind kind, const std::string& text = "",
           int entry_index = -1, int value = 0, bool holds = false) {
  if (state.condition_trace)
    state.condition_trace({kind, def_line_number(state.def_file), text, entry_index, value, holds});
}

std::string member_extension(const std::string& name) {
  size_t dot = name.find('.');
  return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

// The name of the one member that the clause's terms count, when "$C" may use it.
std::string single_member_name(RunState& state) {
  const ConditionState& condition = state.condition;
  const MemberList& members = state.members;
  int entry = -1;
  for (int k = 0; k <= condition.term_count && entry < 0; ++k) {
    if (state.extensions.counts[condition.term_index[k]] == 1)
      entry = condition.term_index[k];
  }
  if (entry < 0)
    return "";
  // The first member whose extension equals the entry's: the first whose `ext_index` is
  // the entry, and still found when a duplicate declaration recorded a later equal entry.
  int member = -1;
  std::string wanted = lower_ascii(entry_extension(state.extensions.entries[entry]));
  for (int m = 0; m < members.member_count && member < 0; ++m) {
    if (lower_ascii(member_extension(members.names[m])) == wanted)
      member = m;
  }
  if (member < 0)
    return "";
  const std::string& name = members.names[member];
  bool usable = member_name_is_usable(name);
  trace(state, ConditionTraceKind::member, name, entry, 0, usable);
  return usable ? name : "";
}

bool clause_holds(ConditionOperator op, int sum) {
  switch (op) {
  case ConditionOperator::equals_zero:
    return sum == 0;
  case ConditionOperator::equals_one:
    return sum == 1;
  case ConditionOperator::more_than_one:
    return sum > 1;
  default:
    return false;
  }
}

bool archive_name_matches(const std::string& archive_path, const std::string& name) {
  std::string path = lower_ascii(archive_path);
  std::string wanted = lower_ascii(name);
  size_t found = path.find(wanted);
  return found != std::string::npos && path.substr(found) == wanted;
}

} // namespace

std::string entry_extension(const std::string& entry) {
  return entry.substr(0, entry.find(' '));
}

int find_entry(const ExtensionTable& table, const std::string& term) {
  for (int e = 0; e < table.entry_count; ++e) {
    if (equals_ignoring_case(table.entries[e], term))
      return e;
  }
  return -1;
}

FatalError build_member_list(RunState& state) {
  for (const ArchiveKindRule& rule : archive_kind_rules) {
    if (!state.archive_kinds.has(rule.kind))
      continue;
    FatalError error = FatalError::none;
    std::string failure;
    switch (rule.members) {
    case MemberSource::lzh_headers:
      state.members.member_count = read_lzh_members(state.archive_path, state.members.names);
      break;
    case MemberSource::listing_file:
      state.members.member_count =
          read_zip_members(state.archiver, state.archive_path, state.list_path, state.members.names,
                           error, nullptr, &failure);
      break;
    }
    if (error != FatalError::none)
      return fail(state, error, failure);
  }
  classify_members(state.extensions, state.members);
  return FatalError::none;
}

bool condition_holds(RunState& state, const std::string& condition, std::string& member_name,
                     FatalError& error) {
  ConditionState& working = state.condition;
  ParsedCondition parsed = parse_condition(condition);
  member_name.clear();
  for (const ConditionClause& clause : parsed.clauses) {
    working.sum = 0;
    working.term_count = 0;
    for (size_t k = 0; k < clause.terms.size(); ++k) {
      const std::string& term = clause.terms[k].text;
      if (term == always_term)
        return true;
      int entry = find_entry(state.extensions, term);
      int count = entry < 0 ? 0 : state.extensions.counts[entry];
      trace(state, ConditionTraceKind::term, term, entry, count);
      if (entry < 0) {
        std::string head = "#" + condition.substr(0, condition.find('\n'));
        error = fail(state, FatalError::undeclared_extension,
                     head + " on line " + std::to_string(def_line_number(state.def_file)) +
                         " names " + named(term) + ", an extension the header does not declare");
        return false;
      }
      working.term_count = static_cast<int>(k);
      if (working.term_index.size() <= k)
        working.term_index.resize(k + 1);
      working.term_index[k] = entry;
      working.sum += count;
    }
    bool holds = clause_holds(clause.op, working.sum);
    trace(state, ConditionTraceKind::clause, "", -1, working.sum, holds);
    if (!holds)
      return false;
  }
  if (parsed.clauses.back().op == ConditionOperator::equals_one)
    member_name = single_member_name(state);
  return true;
}

bool evaluate_condition(RunState& state, const std::string& condition, FatalError& error) {
  std::string member_name;
  bool holds = condition_holds(state, condition, member_name, error);
  if (error != FatalError::none)
    return false;
  trace(state, ConditionTraceKind::result, member_name, -1, 0, holds);
  if (!holds)
    return false;
  error = emit_section(state, member_name);
  return error == FatalError::none;
}

void classify_members(ExtensionTable& table, MemberList& members) {
  // Every entry that equals an extension, in table order.
  std::unordered_map<std::string, std::vector<int>> entries_by_extension;
  for (int e = 0; e < table.entry_count; ++e)
    entries_by_extension[lower_ascii(entry_extension(table.entries[e]))].push_back(e);

  table.counts.assign(table.entry_count, 0);
  members.ext_index.assign(members.member_count, -1);
  for (int m = 0; m < members.member_count; ++m) {
    auto found = entries_by_extension.find(lower_ascii(member_extension(members.names[m])));
    if (found == entries_by_extension.end())
      continue;
    for (int e : found->second)
      ++table.counts[e];
    members.ext_index[m] = found->second.back();
  }
}

SectionChoice process_sections(RunState& state) {
  SectionChoice choice;
  std::string line;
  // Archive-name heads, up to the first condition head.
  while (line.empty() || line[0] != '#') {
    if (!line.empty() && line[0] == '!') {
      trace(state, ConditionTraceKind::head, line);
      std::string name = line.substr(1);
      if (!name.empty())
        name.pop_back();
      bool matches = archive_name_matches(state.archive_path, name);
      trace(state, ConditionTraceKind::result, "", -1, 0, matches);
      if (matches) {
        int head_line = def_line_number(state.def_file);
        choice.error = emit_section(state, "");
        choice.chosen = choice.error == FatalError::none;
        choice.head_line = choice.chosen ? head_line : 0;
        return choice;
      }
    }
    if (!read_def_line(state.def_file, line))
      return choice;
  }

  choice.error = build_member_list(state);
  choice.listing =
      choice.error == FatalError::none ? MemberListing::built : MemberListing::unreadable;
  if (state.archive_kinds.any()) {
    std::string reason = file_read_failure(state.archive_path);
    if (!reason.empty())
      choice.archive_failure = "the archive " + shown_name(state.archive_path) +
                               " cannot be opened (" + reason + "): the run counts no members";
  }
  if (choice.archive_failure.empty())
    choice.archive_mismatch = archive_mismatch(state.archive_path, state.archive_kinds);
  if (choice.error != FatalError::none)
    return choice;

  // Condition heads in file order; archive-name heads here are passed over.
  for (;;) {
    if (line[0] == '#') {
      trace(state, ConditionTraceKind::head, line);
      int head_line = def_line_number(state.def_file);
      choice.chosen = evaluate_condition(state, line.substr(1), choice.error);
      if (choice.chosen)
        choice.head_line = head_line;
      if (choice.chosen || choice.error != FatalError::none)
        return choice;
    }
    if (!read_def_line(state.def_file, line))
      return choice;
  }
}
