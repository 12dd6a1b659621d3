#include <algorithm>

#include "check/def_lint.h"
#include "check/reporting.h"
#include "def/condition.h"
#include "def/section_selection.h"
#include "dos_command/blanks.h"

namespace {

const char* const fatal_when_reached =
    "the run ends with a fatal error (undeclared extension) when it reaches it";

// "#c=1" where "c  " is declared: the declared entry and the head as it must be written.
struct PaddedTerm {
  std::string entry;
  std::string head;
};

PaddedTerm padded_term(const RunState& state, const std::string& condition,
                       const ConditionTerm& term) {
  for (size_t length = 1; length < 3 && length < term.text.size(); ++length) {
    char next = term.text[length];
    if (next != '=' && next != '>' && next != '+' && next != ',')
      continue;
    std::string entry = term.text.substr(0, length) + std::string(3 - length, ' ');
    if (find_entry(state.extensions, entry) >= 0) {
      size_t cut = term.position + length;
      std::string padded = condition.substr(0, cut) + entry.substr(length) + condition.substr(cut);
      return {entry, "#" + without_line_end(padded)};
    }
  }
  return {};
}

std::string undeclared_term_text(const RunState& state, const std::string& condition,
                                 const ConditionTerm& term) {
  if (without_line_end(condition).empty())
    return std::string("condition head without a condition: its term names no declared "
                       "extension, and ") +
           fatal_when_reached;
  PaddedTerm padded = padded_term(state, condition, term);
  if (!padded.entry.empty())
    return "term " + quoted(term.text) + " names no declared extension, and " + fatal_when_reached +
           "; " + quoted(padded.entry) +
           " is declared, and a condition names it with its padding: write " + quoted(padded.head);
  if (without_line_end(term.text).empty())
    return "the condition ends where a term must stand: no term follows, and " +
           std::string(fatal_when_reached);
  if (term.text.size() < 3 || term.text.find('\n') != std::string::npos)
    return "the condition ends inside the term " + quoted(without_line_end(term.text)) +
           ", which names no declared extension: " + fatal_when_reached;
  return "term " + quoted(term.text) + " names no declared extension: " + fatal_when_reached;
}

// "#exe>10" is read as "#exe>1": the condition ends behind the operator's two characters,
// and text that runs on from it is not read.
void lint_condition_end(const DefPiece& head, const std::string& condition,
                        const ParsedCondition& parsed, Findings& findings) {
  const ConditionClause& last = parsed.clauses.back();
  if (last.op == ConditionOperator::other || last.op == ConditionOperator::always ||
      parsed.end >= condition.size())
    return;
  // A blank or ';' behind the condition starts a remark, unless what follows the blanks
  // goes on with a clause or a term: "#exe=1 ,com=0" reads as "#exe=1".
  char next = condition[parsed.end];
  if (next == '\n' || next == ';')
    return;
  if (is_blank(next)) {
    size_t after_blanks = parsed.end;
    while (after_blanks < condition.size() && is_blank(condition[after_blanks]))
      ++after_blanks;
    if (after_blanks == condition.size() ||
        (condition[after_blanks] != ',' && condition[after_blanks] != '+'))
      return;
    warn(findings, head.line_number,
         "the condition ends at the blank behind " +
             quoted(condition.substr(last.operator_position, 2)) + ", and " +
             quoted(without_line_end(condition.substr(after_blanks))) +
             " is not read: the head holds as " + quoted("#" + condition.substr(0, parsed.end)) +
             " does (no blank may stand between the clauses of a condition)");
    return;
  }
  size_t rest_end = parsed.end;
  while (rest_end < condition.size() && condition[rest_end] != '\n' &&
         !is_blank(condition[rest_end]))
    ++rest_end;
  warn(findings, head.line_number,
       quoted(condition.substr(last.operator_position, 2)) + " ends the condition, and " +
           quoted(condition.substr(parsed.end, rest_end - parsed.end)) +
           " right behind it is not read: the head holds as " +
           quoted("#" + condition.substr(0, parsed.end)) +
           " does (the operators are \"=0\", \"=1\" and \">1\"; clauses are joined by ',')");
}

void lint_condition(const DefLayout& layout, const DefPiece& head, Findings& findings) {
  const std::string condition = head.text.substr(1);
  ParsedCondition parsed = parse_condition(condition);
  std::vector<std::string> reported;
  for (const ConditionClause& clause : parsed.clauses) {
    bool undeclared = false;
    for (const ConditionTerm& term : clause.terms) {
      if (term.text == always_term || find_entry(layout.state.extensions, term.text) >= 0)
        continue;
      undeclared = true;
      // A term written twice in a head is one mistake.
      if (std::find(reported.begin(), reported.end(), term.text) != reported.end())
        continue;
      reported.push_back(term.text);
      add_finding(findings, {head.line_number, Severity::error,
                             undeclared_term_text(layout.state, condition, term)});
    }
    if (clause.op != ConditionOperator::other || undeclared)
      continue;
    std::string written =
        without_line_end(condition.substr(std::min(clause.operator_position, condition.size()), 2));
    std::string after = "after " + quoted(clause.terms.back().text);
    warn(findings, head.line_number,
         (written.empty() ? "no operator " + after
                          : quoted(written) + " " + after + " is no operator") +
             ": the condition never holds (a term is followed by \"=0\", \"=1\", \">1\" or "
             "'+')");
  }
  lint_condition_end(head, condition, parsed, findings);
}

bool always_holds(const DefPiece& head) {
  return head.text[0] == '#' &&
         parse_condition(head.text.substr(1)).clauses.front().op == ConditionOperator::always;
}

// A line between two heads ends the first one's section; one that holds no command (an
// empty line, blanks, a comment, a block marker) leaves that head without one.
bool holds_no_command(const DefPiece& piece) {
  std::string line = without_last_character(piece.text);
  return std::all_of(line.begin(), line.end(), is_blank) || line[0] == ';' ||
         is_block_marker(piece.text);
}

void lint_split_run(const DefLayout& layout, const DefSection& section, Findings& findings) {
  const std::vector<DefPiece>& pieces = layout.pieces;
  if (section.block_start == section.block_end || section.block_end == pieces.size())
    return;
  for (size_t i = section.block_start; i < section.block_end; ++i) {
    if (!holds_no_command(pieces[i]))
      return;
  }
  const DefPiece& first = pieces[section.block_start];
  bool several = section.block_end - section.block_start > 1;
  std::string kind = several ? "lines" : first.text[0] == ';' ? "comment line" : "line";
  warn(findings, first.line_number,
       kind + " between the heads on lines " +
           std::to_string(pieces[section.block_start - 1].line_number) + " and " +
           std::to_string(pieces[section.block_end].line_number) + (several ? " end" : " ends") +
           " the first head's section, whose command block then holds no command: heads share "
           "a block only when nothing stands between them");
}

} // namespace

void lint_sections(const DefLayout& layout, Findings& findings) {
  const std::vector<DefPiece>& pieces = layout.pieces;
  int first_condition_line = 0;
  int always_line = 0;
  for (const DefSection& section : layout.sections) {
    int section_always_line = 0;
    bool reported_unreachable = false;
    for (size_t i = section.first_head; i < section.block_start; ++i) {
      const DefPiece& head = pieces[i];
      if (head.text[0] == '!') {
        if (first_condition_line > 0)
          warn(findings, head.line_number,
               "archive-name head after the first condition head (line " +
                   std::to_string(first_condition_line) + ") is never tested");
        continue;
      }
      lint_condition(layout, head, findings);
      if (first_condition_line == 0)
        first_condition_line = head.line_number;
      if (always_line > 0 && !reported_unreachable) {
        warn(findings, head.line_number,
             "this section can never be chosen: the head \"#***\" on line " +
                 std::to_string(always_line) + " always holds before it");
        reported_unreachable = true;
      }
      if (section_always_line == 0 && always_holds(head))
        section_always_line = head.line_number;
    }
    if (always_line == 0)
      always_line = section_always_line;
    lint_split_run(layout, section, findings);
  }
}
