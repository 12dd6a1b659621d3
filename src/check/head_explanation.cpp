#include "check/head_explanation.h"

#include <algorithm>
#include <cctype>

#include "check/def_layout.h"
#include "check/reporting.h"
#include "def/condition.h"
#include "platform/ascii_case.h"

namespace {

std::string members_phrase(int count) {
  return std::to_string(count) + (count == 1 ? " member" : " members");
}

// A term as written: bare when it is letters and digits, else quoted.
std::string term_shown(const std::string& term) {
  for (char c : term) {
    if (!std::isalnum(static_cast<unsigned char>(c)))
      return quoted(term);
  }
  return term;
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

} // namespace

std::string head_text(const RunState& state, const ExaminedHead& head) {
  bool chosen = false;
  std::string why;
  if (head.text[0] == '!') {
    for (const ConditionTrace& step : head.steps)
      chosen = chosen || (step.kind == ConditionTraceKind::result && step.holds);
    why = archive_name_explanation(state, head, chosen) + (chosen ? ": chosen" : ": not chosen");
  } else {
    why = condition_explanation(head, chosen);
  }
  return "  line " + std::to_string(head.line_number) + ": " +
         shown_text(without_line_end(head.text)) + ": " + why + "\n";
}
