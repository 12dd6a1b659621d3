#include "def/condition.h"

namespace {

char at(const std::string& text, size_t position) {
  return position < text.size() ? text[position] : '\0';
}

ConditionOperator operator_at(const std::string& text, size_t position) {
  char first = at(text, position);
  char second = at(text, position + 1);
  if (first == '=' && second == '0')
    return ConditionOperator::equals_zero;
  if (first == '=' && second == '1')
    return ConditionOperator::equals_one;
  if (first == '>' && second == '1')
    return ConditionOperator::more_than_one;
  return ConditionOperator::other;
}

} // namespace

ParsedCondition parse_condition(const std::string& text) {
  ParsedCondition parsed;
  size_t position = 0;
  for (;;) {
    ConditionClause& clause = parsed.clauses.emplace_back();
    for (;;) {
      ConditionTerm term{position < text.size() ? text.substr(position, 3) : "", position};
      clause.terms.push_back(term);
      position += 3;
      if (term.text == always_term) {
        clause.op = ConditionOperator::always;
        clause.operator_position = position;
        parsed.end = position;
        return parsed;
      }
      if (at(text, position) != '+')
        break;
      ++position;
    }
    clause.op = operator_at(text, position);
    clause.operator_position = position;
    if (clause.op == ConditionOperator::other) {
      parsed.end = position;
      return parsed;
    }
    position += 2;
    if (at(text, position) != ',') {
      parsed.end = position;
      return parsed;
    }
    ++position;
  }
}
