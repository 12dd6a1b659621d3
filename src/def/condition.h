#pragma once
// A condition head's text, after the '#', cut at its fixed positions into clauses and
// terms. The run's evaluator and the DEF checker share it.
#include <string>
#include <vector>

enum class ConditionOperator {
  equals_zero,   // "=0"
  equals_one,    // "=1"
  more_than_one, // ">1"
  always,        // the clause's last term is "***": reaching it chooses the section
  other,         // anything else after a term: the condition does not hold
};

struct ConditionTerm {
  std::string text; // three characters, fewer when the text ends inside the term
  size_t position = 0;
};

struct ConditionClause {
  std::vector<ConditionTerm> terms;
  ConditionOperator op = ConditionOperator::other;
  size_t operator_position = 0; // where the operator stands (for "***": behind the term)
};

struct ParsedCondition {
  std::vector<ConditionClause> clauses;
  size_t end = 0; // the first position not read
};

// A term: three characters. After a term, '+' and the next term, or an operator of two
// characters; after an operator, ',' and the next clause, or the end of the condition.
// A "***" term ends the condition at once; nothing behind it is read.
ParsedCondition parse_condition(const std::string& text);

// The term that always holds.
inline constexpr const char* always_term = "***";
