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

void lint_condition(const DefReading& reading, const DefPiece& head, Findings& findings) {
  const std::string condition = head.text.substr(1);
  ParsedCondition parsed = parse_condition(condition);
  std::vector<std::string> reported;
  for (const ConditionClause& clause : parsed.clauses) {
    bool undeclared = false;
    for (const ConditionTerm& term : clause.terms) {
      if (term.text == always_term || find_entry(reading.state.extensions, term.text) >= 0)
        continue;
      undeclared = true;
      // A term written twice in a head is one mistake.
      if (std::find(reported.begin(), reported.end(), term.text) != reported.end())
        continue;
      reported.push_back(term.text);
      add_finding(findings, {head.line_number, Severity::error,
                             undeclared_term_text(reading.state, condition, term)});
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

// The block between two runs of heads, at the head that ends it.
void lint_split_run(const SectionLint& lint, int next_head_line, Findings& findings) {
  if (lint.block_lines == 0 || lint.block_holds_command)
    return;
  bool several = lint.block_lines > 1;
  std::string kind = several ? "lines" : lint.block_first_is_comment ? "comment line" : "line";
  warn(findings, lint.block_first_line,
       kind + " between the heads on lines " + std::to_string(lint.last_head_line) + " and " +
           std::to_string(next_head_line) + (several ? " end" : " ends") +
           " the first head's section, whose command block then holds no command: heads share "
           "a block only when nothing stands between them");
}

void lint_head(SectionLint& lint, const DefReading& reading, const DefPiece& head,
               Findings& findings) {
  if (head.text[0] == '!') {
    if (lint.first_condition_line > 0)
      warn(findings, head.line_number,
           "archive-name head after the first condition head (line " +
               std::to_string(lint.first_condition_line) + ") is never tested");
    return;
  }
  lint_condition(reading, head, findings);
  if (lint.first_condition_line == 0)
    lint.first_condition_line = head.line_number;
  if (lint.always_line > 0 && !lint.reported_unreachable) {
    warn(findings, head.line_number,
         "this section can never be chosen: the head \"#***\" on line " +
             std::to_string(lint.always_line) + " always holds before it");
    lint.reported_unreachable = true;
  }
  if (lint.run_always_line == 0 && always_holds(head))
    lint.run_always_line = head.line_number;
}

} // namespace

void lint_section_piece(SectionLint& lint, const DefReading& reading, const PieceAt& at,
                        Findings& findings) {
  const DefPiece& piece = at.piece;
  if (at.head) {
    // A head after a block begins the next run of heads.
    if (!lint.in_run && lint.last_head_line > 0) {
      lint_split_run(lint, piece.line_number, findings);
      lint.run_always_line = 0;
      lint.reported_unreachable = false;
    }
    lint.in_run = true;
    lint_head(lint, reading, piece, findings);
    lint.last_head_line = piece.line_number;
    return;
  }
  if (!at.in_block)
    return;
  if (lint.in_run) {
    // The run of heads has ended: a "#***" among them holds before every later run.
    if (lint.always_line == 0)
      lint.always_line = lint.run_always_line;
    lint.in_run = false;
    lint.block_first_line = piece.line_number;
    lint.block_first_is_comment = piece.text[0] == ';';
    lint.block_lines = 0;
    lint.block_holds_command = false;
  }
  ++lint.block_lines;
  lint.block_holds_command = lint.block_holds_command || !holds_no_command(piece);
}
