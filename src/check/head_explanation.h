#pragma once
// A head that a run examined, explained from the condition trace: its result and why.
#include <string>
#include <vector>

#include "core/run_state.h"

// One head as the run examined it, with the steps its trace reported.
struct ExaminedHead {
  int line_number = 0;
  std::string text;
  std::vector<ConditionTrace> steps;
};

// A head's line of the explanation, with its line end: "line 6: #exe=1: exe has 2
// members, needs 1: not chosen".
std::string head_text(const RunState& state, const ExaminedHead& head);
